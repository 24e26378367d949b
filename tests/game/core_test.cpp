// Speech memory, sound slots, the settings file and the variant table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "game/shell/settings_file.h"
#include "game/shell/sound.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"
#include "game/shell/variants.h"
#include "engine_record_print.h"
#include "recording.h"
#include "reporter/error_reporter.h"

using namespace game;
using namespace game_test;
namespace fs = std::filesystem;

namespace {

// Member order matters: speech and audio are read from platform, so platform has to be declared,
// and thus constructed, before them.
struct Outputs : testing::Test {
  RecordingPlatform platform;
  RecordingSpeech* speech = platform.speech;
  RecordingAudio* audio = platform.audio;
  // lastsaid outlives a test, so it is emptied first; otherwise text remembered from an earlier
  // test would break the check that nothing has been said yet.
  void SetUp() override { lastsaid.reset(); }
};

TEST_F(Outputs, SpeakQueuesInterruptsAndRemembers) {
  EXPECT_FALSE(lastsaid.has_value());  // nothing said yet
  speak("e4: white pawn.");
  speak("Checkmate!", true);
  speak("It is white's turn.", false, false);
  EXPECT_EQ(speech->said,
            (std::vector<Utterance>{{"e4: white pawn.", false}, {"Checkmate!", true}, {"It is white's turn.", false}}));
  EXPECT_EQ(lastsaid, "Checkmate!");  // the unstored text did not replace it
}

TEST_F(Outputs, PlayTakesTheFirstFreeSlot) {
  // None of the three sounds has finished when the next one starts, so the same file takes slots
  // 0, 1 and 2 instead of restarting slot 0.
  for (int i = 0; i < 3; ++i) play("tap.ogg");
  EXPECT_EQ(audio->events, (std::vector<std::string>{"open sounds/tap.ogg 0", "start 0", "open sounds/tap.ogg 1",
                                                     "start 1", "open sounds/tap.ogg 2", "start 2"}));
  // A finished slot is as free as an empty one, and the lowest free slot wins.
  audio->finish(0);
  // Drops the six events already checked, so the next comparison sees just what one play call
  // does.
  audio->events.clear();
  play("capture.ogg");
  // The finished sound is released after its successor has been opened and started. That order is
  // what lets a failed open leave the slot's old sound in place.
  EXPECT_EQ(audio->events, (std::vector<std::string>{"open sounds/capture.ogg 0", "start 0", "release 0"}));
}

TEST_F(Outputs, SeventhCueStopsSlotZeroOnly) {
  for (int i = 0; i < SOUND_SLOTS; ++i) play("select.ogg");
  audio->events.clear();
  play("win.ogg");
  EXPECT_EQ(audio->events, (std::vector<std::string>{"stop 0", "open sounds/win.ogg 0", "start 0", "release 0"}));
  for (int i = 1; i < SOUND_SLOTS; ++i) EXPECT_TRUE(handles[i]->playing()) << i;
}

TEST_F(Outputs, BadNamesAndBrokenFiles) {
  for (const char* name : {"../human.bin", "a/b.ogg", "a\\b.ogg", "c:x.ogg"}) play(name);
  EXPECT_TRUE(audio->events.empty());
  play("tap.ogg");
  audio->events.clear();
  // A file that cannot be opened is skipped, and logged once however often
  // it is asked for; the slot keeps what it held, and the next cue plays.
  const fs::path log = fs::temp_directory_path() / ("velkaro-cues-" + std::to_string(::getpid()) + ".log");
  fs::remove(log);
  reporter::init_logging(log.string());
  audio->finish(0);
  audio->unreadable.push_back("sounds/broken.ogg");
  play("broken.ogg");
  play("broken.ogg");
  ASSERT_TRUE(handles[0]);
  EXPECT_TRUE(audio->events.empty());
  play("win.ogg");
  EXPECT_EQ(audio->events, (std::vector<std::string>{"open sounds/win.ogg 0", "start 0", "release 0"}));
  std::ifstream in(log);
  const std::string logged{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
  EXPECT_NE(logged.find("[warning] The sound cue broken.ogg cannot be played"), std::string::npos) << logged;
  in.close();
  reporter::init_logging(reporter::default_log_path());  // lets go of the file (Windows cannot remove an open one)
  std::error_code ignored;
  fs::remove(log, ignored);
}

TEST(Cues, OffWithoutAnAudioOutput) {
  const InstalledPlatform none = install_platform({});
  play("tap.ogg");  // nothing to play on, and no failure
  EXPECT_FALSE(handles[0]);
}

struct SettingsFile : testing::Test {
  fs::path dir;
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder. An
    // id can come round again, so leftovers under the same name are removed before the folder is
    // made.
    dir = fs::temp_directory_path() / ("velkaro-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

// The options as a file written with every option at its default holds them.
const nlohmann::json DEFAULT_OPTIONS = nlohmann::json::parse(R"({
  "self_voicing": "automatic", "move_style": "sentences", "square_letters": "plain", "cursor_speech": "queued",
  "arrow_keys": "toward_rank_one", "check_after_own_move": "off", "name_checking_piece": "off",
  "crazyhouse_drops": "placement", "board_colours": "standard", "text_size": "normal", "clock_warnings": "on",
  "speech_rate": 0,
  "voice": "", "player_name": "Player"})");

TEST_F(SettingsFile, WritesTheEngineAndOptionsKeepingWhatItDoesNotKnow) {
  const fs::path file = dir / "Brimholt Chess.dat";
  std::ofstream(file) << R"({"engine": ["old", "10", 5, "/old"], "other": 1, "options": {"self_voicing": "never",)"
                      << R"( "later": [1, 2]}, "padding": ")" << std::string(5000, 'x') << "\"}";
  const SavedSettings before = read_settings_file(file);
  EXPECT_EQ(before.options.self_voicing, SelfVoicing::Never);
  const EngineRecord engine{"stockfish", "50", 7, "/usr/games/stockfish"};
  ASSERT_TRUE(write_settings(file, engine, GameOptions{SelfVoicing::Always}, before.document));
  // Read and closed at once: Windows cannot replace a file that is open.
  const nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
  EXPECT_EQ(doc["engine"], nlohmann::json::array({"stockfish", "50", 7, "/usr/games/stockfish"}));
  nlohmann::json options = DEFAULT_OPTIONS;
  options["self_voicing"] = "always";
  options["later"] = {1, 2};
  EXPECT_EQ(doc["options"], options);
  EXPECT_EQ(doc["other"], 1);
  EXPECT_EQ(doc["padding"], std::string(5000, 'x'));
  EXPECT_EQ(doc.size(), 4u);
  EXPECT_EQ(read_settings(file), engine);
  EXPECT_EQ(read_settings_file(file).options.self_voicing, SelfVoicing::Always);
  // Nothing but the file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  // With nothing kept (no file at start, or one that was not an object),
  // the file holds the engine and the options alone.
  for (const char* kept : {"", "[1]", "{", R"({"options": 3})"}) {
    SCOPED_TRACE(kept);
    ASSERT_TRUE(write_settings(file, builtin_engine(), GameOptions{}, kept));
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(file)),
              nlohmann::json({{"engine", {"standard", "not set", 2, ""}}, {"options", DEFAULT_OPTIONS}}));
  }
}

// The options read from a file: older files (the engine alone) as before,
// and every value the game did not write at its default, without touching
// the engine record beside it.
TEST_F(SettingsFile, OptionsReadWithBadValuesAtTheirDefault) {
  struct Case {
    const char* text;
    SelfVoicing self_voicing;
    bool engine_read;
  };
  const Case cases[] = {
      {R"({"engine": ["standard", "not set", 1, ""]})", SelfVoicing::Automatic, true},
      {R"({"engine": ["standard", "not set", 1, ""], "options": {"self_voicing": "never"}})", SelfVoicing::Never, true},
      {R"({"options": {"self_voicing": "always"}, "engine": ["standard", "not set", 1, ""]})", SelfVoicing::Always,
       true},
      {R"({"options": {"self_voicing": "automatic", "x": 1}})", SelfVoicing::Automatic, false},
      {R"({"options": {"self_voicing": "always"}, "engine": 3})", SelfVoicing::Always, false},
      {R"({"options": {"self_voicing": "Always"}})", SelfVoicing::Automatic, false},
      {R"({"options": {"self_voicing": "never "}})", SelfVoicing::Automatic, false},
      {R"({"options": {"self_voicing": ""}})", SelfVoicing::Automatic, false},
      {R"({"options": {"self_voicing": 1}})", SelfVoicing::Automatic, false},
      {R"({"options": {"self_voicing": null}})", SelfVoicing::Automatic, false},
      {R"({"options": {"self_voicing": ["never"]}})", SelfVoicing::Automatic, false},
      {R"({"options": ["never"], "engine": ["standard", "not set", 2, ""]})", SelfVoicing::Automatic, true},
      {R"({"options": "never"})", SelfVoicing::Automatic, false},
      {R"([{"options": {"self_voicing": "never"}}])", SelfVoicing::Automatic, false},
      {R"({"options": {"self_voicing": "never"})", SelfVoicing::Automatic, false},  // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SavedSettings read = read_settings_text(c.text);
    EXPECT_EQ(read.options.self_voicing, c.self_voicing);
    EXPECT_EQ(read.engine.has_value(), c.engine_read);
  }
  // What is not a JSON object is not kept either.
  EXPECT_EQ(read_settings_text("[]").document, "");
  EXPECT_EQ(read_settings_text("{\"a\": 1").document, "");
  EXPECT_EQ(nlohmann::json::parse(read_settings_text(R"({"a": 1})").document), nlohmann::json::parse(R"({"a": 1})"));
}

// Every value of every option is written and read back as it was, each
// option on its own (the others stay at their defaults), and a value the game
// would not have written leaves only its own option at the default.
TEST(SettingsOptions, EveryValueRoundTripsAndHostileValuesFallBack) {
  const EngineRecord engine = builtin_engine();
  auto round_trip = [&](const GameOptions& options) {
    const std::optional<std::string> text = settings_text(engine, options);
    return text ? read_settings_text(*text).options : GameOptions{};
  };
  for (const ChoiceOption& option : choice_options())
    for (std::size_t v = 0; v < option.values.size(); ++v) {
      SCOPED_TRACE(std::string(option.key) + " " + option.values[v].name);
      GameOptions options;
      option.set(options, int(v));
      EXPECT_EQ(option.get(options), int(v));
      EXPECT_EQ(round_trip(options), options);
    }
  for (int rate : {SLOWEST_SPEECH_RATE, -35, 0, 60, FASTEST_SPEECH_RATE}) {
    GameOptions options;
    options.speech_rate = rate;
    EXPECT_EQ(round_trip(options), options) << rate;
  }
  for (const char* voice : {"", "English (America)+Alex", "Microsoft Zira Desktop", "français"}) {
    GameOptions options;
    options.voice = voice;
    EXPECT_EQ(round_trip(options), options) << voice;
  }

  GameOptions changed;
  changed.move_style = MoveStyle::ShortAlgebraic;
  changed.speech_rate = 40;
  changed.voice = "Alex";
  const std::string good = R"("move_style": "short_algebraic", "speech_rate": 40, "voice": "Alex")";
  const char* hostile[] = {
      R"("square_letters": "PHONETIC")",
      R"("arrow_keys": 1)",
      R"("crazyhouse_drops": null)",
      R"("check_after_own_move": true)",
      R"("cursor_speech": "queued ")",
      R"("speech_rate": 101)",
      R"("speech_rate": -101)",
      R"("speech_rate": 1e300)",
      R"("speech_rate": 4.5)",
      R"("speech_rate": "40")",
      R"("voice": "a\nQUIT")",
      R"("voice": 7)",
      R"("move_style": "Short_algebraic")",
      R"("move_style": ["sentences"])",
  };
  for (const char* entry : hostile) {
    SCOPED_TRACE(entry);
    GameOptions expected = changed;
    const std::string key = std::string(entry).substr(1, std::string(entry).find('"', 1) - 1);
    if (key == "speech_rate") expected.speech_rate = 0;
    if (key == "voice") expected.voice.clear();
    if (key == "move_style") expected.move_style = MoveStyle::Sentences;
    // A later duplicate key wins in the reader, so the hostile value is the one read.
    const std::string text = "{\"options\": {" + good + ", " + entry + "}}";
    EXPECT_EQ(read_settings_text(text).options, expected);
  }
  GameOptions long_voice;
  long_voice.voice = std::string(LONGEST_VOICE_NAME + 1, 'v');
  EXPECT_EQ(round_trip(long_voice), GameOptions{});
}

// A level of the built-in engine is written in the engine entry's usual
// shape, and read back as the same record.
TEST_F(SettingsFile, ALevelRoundTripsInTheEngineEntry) {
  const fs::path file = dir / "Brimholt Chess.dat";
  for (const char* skill : {"Level 1.", "Level 4.", "Level 8."}) {
    const EngineRecord level{"standard", skill, 2, ""};
    ASSERT_TRUE(write_settings(file, level));
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(file))["engine"], nlohmann::json({"standard", skill, 2, ""}));
    EXPECT_EQ(read_settings(file), level);
  }
}

TEST_F(SettingsFile, MissingFolderLeavesNoFile) {
  // The parent folder is not created on demand; the write reports false and leaves dir empty.
  EXPECT_FALSE(write_settings(dir / "missing" / "Brimholt Chess.dat", builtin_engine()));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
}

TEST_F(SettingsFile, DamagedFilesReadAsNothing) {
  const fs::path file = dir / "s.dat";
  for (const char* text :
       {"", "{", "[]", R"({"engine": 3})", R"({"engine": ["a", "b"]})", R"({"engine": [1, 2, 3, 4]})"}) {
    std::ofstream(file) << text;
    EXPECT_FALSE(read_settings(file)) << text;
  }
  EXPECT_FALSE(read_settings(dir / "none.dat"));
}

// Only records the engine settings screen can make come back; anything else
// reads as nothing, and start-up keeps the built-in engine.
TEST_F(SettingsFile, RestoresOnlyWhatTheSettingsScreenOffers) {
  struct Case {
    const char* engine;  // the JSON value of "engine"
    std::optional<EngineRecord> restored;
  };
  const Case cases[] = {
      // What the screen offers.
      {R"(["standard", "not set", 1, ""])", EngineRecord{"standard", "not set", 1, ""}},
      {R"(["standard", "not set", 2, ""])", EngineRecord{"standard", "not set", 2, ""}},
      {R"(["standard", "Level 1.", 2, ""])", EngineRecord{"standard", "Level 1.", 2, ""}},
      {R"(["standard", "Level 8.", 1, ""])", EngineRecord{"standard", "Level 8.", 1, ""}},
      {R"(["fairy", "not set", 1, "/usr/games/fairy-stockfish"])",
       EngineRecord{"fairy", "not set", 1, "/usr/games/fairy-stockfish"}},
      {R"(["fairy", "10", 19, "/e"])", EngineRecord{"fairy", "10", 19, "/e"}},
      {R"(["fairy", "100", 7, "C:\\Engines\\sf.exe"])", EngineRecord{"fairy", "100", 7, "C:\\Engines\\sf.exe"}},
      {R"(["Stock fish ü", "50", 2, "/e"])", EngineRecord{"Stock fish ü", "50", 2, "/e"}},
      // Skill levels it does not offer.
      {R"(["fairy", "5", 2, "/e"])", std::nullopt},
      {R"(["fairy", "0", 2, "/e"])", std::nullopt},
      {R"(["fairy", "110", 2, "/e"])", std::nullopt},
      {R"(["fairy", "010", 2, "/e"])", std::nullopt},
      {R"(["fairy", "10.0", 2, "/e"])", std::nullopt},
      {R"(["fairy", "", 2, "/e"])", std::nullopt},
      {R"(["fairy", "Not set", 2, "/e"])", std::nullopt},
      {R"(["fairy", "not set ", 2, "/e"])", std::nullopt},
      {R"(["fairy", 50, 2, "/e"])", std::nullopt},
      // Depths it does not offer, and numbers that are not whole or not numbers.
      {R"(["fairy", "50", 0, "/e"])", std::nullopt},
      {R"(["fairy", "50", -5, "/e"])", std::nullopt},
      {R"(["fairy", "50", 20, "/e"])", std::nullopt},
      {R"(["fairy", "50", 1000000, "/e"])", std::nullopt},
      {R"(["fairy", "50", 4294967298, "/e"])", std::nullopt},
      {R"(["fairy", "50", 18446744073709551615, "/e"])", std::nullopt},
      {R"(["fairy", "50", -9223372036854775808, "/e"])", std::nullopt},
      {R"(["fairy", "50", 1e300, "/e"])", std::nullopt},
      {R"(["fairy", "50", 2.0, "/e"])", std::nullopt},
      {R"(["fairy", "50", 2.5, "/e"])", std::nullopt},
      {R"(["fairy", "50", "2", "/e"])", std::nullopt},
      {R"(["fairy", "50", null, "/e"])", std::nullopt},
      {R"(["fairy", "50", true, "/e"])", std::nullopt},
      // The built-in engine only as the screen sets it.
      {R"(["standard", "10", 2, ""])", std::nullopt},
      {R"(["standard", "Level 0.", 2, ""])", std::nullopt},
      {R"(["standard", "Level 9.", 2, ""])", std::nullopt},
      {R"(["standard", "Level 3", 2, ""])", std::nullopt},
      {R"(["standard", "level 3.", 2, ""])", std::nullopt},
      {R"(["standard", "Level 3.", 3, ""])", std::nullopt},
      {R"(["fairy", "Level 3.", 2, "/e"])", std::nullopt},
      {R"(["standard", "not set", 3, ""])", std::nullopt},
      {R"(["standard", "not set", 19, ""])", std::nullopt},
      {R"(["standard", "not set", 0, ""])", std::nullopt},
      {R"(["standard", "not set", 2, "/usr/games/stockfish"])", std::nullopt},
      // No name, no program, or values of the wrong kind.
      {R"(["", "not set", 2, "/e"])", std::nullopt},
      {R"(["fairy", "not set", 2, ""])", std::nullopt},
      {R"([3, "not set", 2, "/e"])", std::nullopt},
      {R"(["fairy", "not set", 2, null])", std::nullopt},
      {R"(["fairy", "not set", 2, "/e", "extra"])", std::nullopt},
      {R"({"name": "fairy"})", std::nullopt},
  };
  const fs::path file = dir / "Brimholt Chess.dat";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine);
    std::ofstream(file, std::ios::trunc) << R"({"engine": )" << c.engine << "}";
    EXPECT_EQ(read_settings(file), c.restored);
    if (c.restored) {
      EXPECT_TRUE(engine_record_offered(*c.restored));
    }
  }
}

TEST(Engines, RestoringAddsAnUnknownEngine) {
  // g is shared state, so the list is set here outright; the sizes below count from this one
  // entry.
  g.chessengines = {builtin_engine()};
  restore_engine({"fairy", "20", 9, "/usr/games/fairy-stockfish"});
  EXPECT_EQ(g.chessengine, (EngineRecord{"fairy", "20", 9, "/usr/games/fairy-stockfish"}));
  ASSERT_EQ(g.chessengines.size(), 2u);
  EXPECT_EQ(g.chessengines[1].name, "fairy");
  restore_engine(builtin_engine());
  // The built-in engine was already listed, so restoring it adds no second entry.
  EXPECT_EQ(g.chessengines.size(), 2u);
}

TEST(Variants, LabelsTagsAndBoards) {
  const std::pair<const char*, chess::Variant> expected[] = {
      {"standard", chess::Variant::Standard},
      {"960", chess::Variant::Standard},
      {"suicide", chess::Variant::Suicide},
      {"atomic", chess::Variant::Atomic},
      {"kinghill", chess::Variant::KingOfTheHill},
      {"racingking", chess::Variant::RacingKings},
      {"horde", chess::Variant::Horde},
      {"Three-check", chess::Variant::ThreeCheck},
      {"crazyhouse", chess::Variant::Crazyhouse},
  };
  for (size_t i = 0; i < VARIANT_CHOICES.size(); ++i) {
    EXPECT_EQ(tag_for_label(VARIANT_CHOICES[i].label), expected[i].first);
    chess::Board b = *board_for_tag(expected[i].first);
    EXPECT_EQ(b.variant(), expected[i].second) << expected[i].first;
    EXPECT_EQ(b.is_chess960(), std::string(expected[i].first) == "960");
    EXPECT_TRUE(b.move_stack().empty());
  }
  EXPECT_EQ(tag_for_label("Chess."), "");
  std::set<std::string> setups;
  for (int i = 0; i < 30; ++i) setups.insert(board_for_tag("960")->fen());
  EXPECT_GT(setups.size(), 20u);  // drawn anew each time
}

}  // namespace
