// Speech memory, sound slots, the settings file and the variant table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "game/shell/recording.h"
#include "game/shell/settings_file.h"
#include "game/shell/sound.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"
#include "game/shell/variants.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

struct Outputs : testing::Test {
  RecordingSpeech* speech = nullptr;
  RecordingAudio* audio = nullptr;
  void SetUp() override {
    auto s = std::make_unique<RecordingSpeech>();
    speech = s.get();
    set_speech_output(std::move(s));
    auto a = std::make_unique<RecordingAudio>();
    audio = a.get();
    set_audio_output(std::move(a));
    lastsaid.reset();
  }
  void TearDown() override {
    set_audio_output(nullptr);
    set_speech_output(nullptr);
  }
};

TEST_F(Outputs, SpeakQueuesInterruptsAndRemembers) {
  EXPECT_FALSE(lastsaid.has_value());  // nothing said yet
  speak("e4: white pawn.");
  speak("Checkmate!", true);
  speak("It is white's turn.", false, false);
  EXPECT_EQ(speech->said, (std::vector<Utterance>{{"e4: white pawn.", false}, {"Checkmate!", true},
                                                  {"It is white's turn.", false}}));
  EXPECT_EQ(lastsaid, "Checkmate!");  // the unstored text did not replace it
}

TEST_F(Outputs, PlayTakesTheFirstFreeSlot) {
  for (int i = 0; i < 3; ++i) play("tap.ogg");
  EXPECT_EQ(audio->events, (std::vector<std::string>{"open sounds/tap.ogg 0", "start 0", "open sounds/tap.ogg 1",
                                                     "start 1", "open sounds/tap.ogg 2", "start 2"}));
  // A finished slot is as free as an empty one, and the lowest free slot wins.
  audio->finish(0);
  audio->events.clear();
  play("capture.ogg");
  EXPECT_EQ(audio->events, (std::vector<std::string>{"open sounds/capture.ogg 0", "start 0", "release 0"}));
}

TEST_F(Outputs, SeventhCueStopsSlotZeroOnly) {
  for (int i = 0; i < SOUND_SLOTS; ++i) play("select.ogg");
  audio->events.clear();
  play("win.ogg");
  EXPECT_EQ(audio->events,
            (std::vector<std::string>{"stop 0", "open sounds/win.ogg 0", "start 0", "release 0"}));
  for (int i = 1; i < SOUND_SLOTS; ++i) EXPECT_TRUE(handles[i]->playing()) << i;
}

TEST_F(Outputs, BadNamesAndBrokenFiles) {
  for (const char* name : {"../human.bin", "a/b.ogg", "a\\b.ogg", "c:x.ogg"}) play(name);
  EXPECT_TRUE(audio->events.empty());
  play("tap.ogg");
  audio->events.clear();
  // A file that cannot be opened fails to the caller; the slot keeps what it held.
  audio->finish(0);
  audio->unreadable.push_back("sounds/broken.ogg");
  EXPECT_THROW(play("broken.ogg"), std::runtime_error);
  ASSERT_TRUE(handles[0]);
  EXPECT_TRUE(audio->events.empty());
}

struct SettingsFile : testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velkaro-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SettingsFile, WritesOneEntryReplacingAnOlderFile) {
  const fs::path file = dir / "Brimholt Chess.dat";
  std::ofstream(file) << R"({"engine": ["old", "10", 5, "/old"], "other": 1, "padding": ")" << std::string(5000, 'x')
                      << "\"}";
  const EngineRecord engine{"stockfish", "50", 7, "/usr/games/stockfish"};
  ASSERT_TRUE(write_settings(file, engine));
  std::ifstream in(file);
  nlohmann::json doc = nlohmann::json::parse(in);
  EXPECT_EQ(doc.size(), 1u);
  EXPECT_EQ(doc["engine"], nlohmann::json::array({"stockfish", "50", 7, "/usr/games/stockfish"}));
  EXPECT_EQ(read_settings(file), engine);
  // Nothing but the file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SettingsFile, MissingFolderLeavesNoFile) {
  EXPECT_FALSE(write_settings(dir / "missing" / "Brimholt Chess.dat", builtin_engine()));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
}

TEST_F(SettingsFile, DamagedFilesReadAsNothing) {
  const fs::path file = dir / "s.dat";
  for (const char* text : {"", "{", "[]", R"({"engine": 3})", R"({"engine": ["a", "b"]})", R"({"engine": [1, 2, 3, 4]})"}) {
    std::ofstream(file) << text;
    EXPECT_FALSE(read_settings(file)) << text;
  }
  EXPECT_FALSE(read_settings(dir / "none.dat"));
}

TEST(Engines, RestoringAddsAnUnknownEngine) {
  g.chessengines = {builtin_engine()};
  restore_engine({"fairy", "20", 9, "/usr/games/fairy-stockfish"});
  EXPECT_EQ(g.chessengine, (EngineRecord{"fairy", "20", 9, "/usr/games/fairy-stockfish"}));
  ASSERT_EQ(g.chessengines.size(), 2u);
  EXPECT_EQ(g.chessengines[1].name, "fairy");
  restore_engine(builtin_engine());
  EXPECT_EQ(g.chessengines.size(), 2u);
}

TEST(Variants, LabelsTagsAndBoards) {
  const std::pair<const char*, chess::Variant> expected[] = {
      {"standard", chess::Variant::Standard},       {"960", chess::Variant::Standard},
      {"suicide", chess::Variant::Suicide},         {"atomic", chess::Variant::Atomic},
      {"kinghill", chess::Variant::KingOfTheHill},  {"racingking", chess::Variant::RacingKings},
      {"horde", chess::Variant::Horde},             {"Three-check", chess::Variant::ThreeCheck},
      {"crazyhouse", chess::Variant::Crazyhouse},
  };
  for (size_t i = 0; i < VARIANT_CHOICES.size(); ++i) {
    EXPECT_EQ(tag_for_label(VARIANT_CHOICES[i].label), expected[i].first);
    chess::Board b = board_for_tag(expected[i].first);
    EXPECT_EQ(b.variant(), expected[i].second) << expected[i].first;
    EXPECT_EQ(b.is_chess960(), std::string(expected[i].first) == "960");
    EXPECT_TRUE(b.move_stack().empty());
  }
  EXPECT_EQ(tag_for_label("Chess."), "");
  std::set<std::string> setups;
  for (int i = 0; i < 30; ++i) setups.insert(board_for_tag("960").fen());
  EXPECT_GT(setups.size(), 20u);  // drawn anew each time
}

}  // namespace
