// The options screen's rows for the game's own voice: what they show and
// offer on a table of settings and voice lists, and what a choice does (the
// speech output gets the setting, then says the sample, interrupting).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/shell/speech_options.h"

namespace {

using game::GameOptions;
using game::SpeechOptionRow;
using game::VoiceListing;

// What the options asked of the speech output, in order.
class RecordingSpeech : public game::SpeechOutput {
 public:
  // The interrupt flag is folded into the text as "say! " or "say ", so comparing strings checks
  // the flag as well as the words.
  void say(const std::string& text, bool interrupt) override { calls.push_back((interrupt ? "say! " : "say ") + text); }
  void set_settings(const game::SpeechSettings& settings) override {
    calls.push_back("settings " + std::to_string(settings.rate) + " [" + settings.voice + "]");
  }
  // Both kinds of call share one list, so a sample said before the settings were handed over would
  // show up as a wrong order.
  std::vector<std::string> calls;
};

// Two entries share the name "capture" and differ in language. The voice row joins them into one
// choice, "capture (en, en-US)", so three entries give the choices 0 default, 1 capture, 2 other
// voice.
const VoiceListing SERVER_VOICES = {
    false, {{"capture", "en", "MALE1"}, {"capture", "en-US", "MALE1"}, {"other voice", "en", "FEMALE1"}}, ""};
// The leading true marks a screen reader. Its empty list comes with no reason, unlike the listing
// below, whose reason ends up in the voice row's note.
const VoiceListing SCREEN_READER = {true, {}, ""};
const VoiceListing NOT_LISTED = {false, {}, "The speech server cannot be reached."};

// Sets just the two options these tests vary. The rest keep their defaults, so whole GameOptions
// objects can be compared later.
GameOptions with(int rate, std::string voice) {
  GameOptions options;
  options.speech_rate = rate;
  options.voice = std::move(voice);
  return options;
}

// A row's current and a choice are indexes into this list: 2 is rate 0, 3 is rate 30, 5 is rate
// 100. Index 0 is rate -60, not the scale's end at -100.
const std::vector<std::string> RATE_CHOICES = {"slowest", "slower", "normal", "faster", "much faster", "fastest"};

TEST(SpeechOptionRows, ShowTheSettingAndWhatCanBeChosen) {
  struct Case {
    const char* what;
    SpeechOptionRow row;
    SpeechOptionRow expected;
  };
  const std::string reader_note =
      "A screen reader speaks for the game, at its own rate and in its own voice; set them in the screen reader.";
  // The rows are computed while the table is built; the loop below only compares them. Rate 37
  // matches no step, so current is -1 and the value spells out the number. With no list, the saved
  // "Kept" is still offered, as choice 1, while "Gone", missing from a real list, falls back to
  // choice 0.
  const Case cases[] = {
      {"rate normal",
       game::speech_rate_row(with(0, ""), SERVER_VOICES),
       {"Speech rate", "normal", RATE_CHOICES, 2, ""}},
      {"rate fastest",
       game::speech_rate_row(with(100, ""), SERVER_VOICES),
       {"Speech rate", "fastest", RATE_CHOICES, 5, ""}},
      {"rate between steps",
       game::speech_rate_row(with(37, ""), NOT_LISTED),
       {"Speech rate", "37, from -100 (slowest) to 100 (fastest)", RATE_CHOICES, -1, ""}},
      {"rate, screen reader",
       game::speech_rate_row(with(60, "x"), SCREEN_READER),
       {"Speech rate", "The screen reader's own", {}, -1, reader_note}},
      {"default voice",
       game::voice_row(with(0, ""), SERVER_VOICES),
       {"Voice", "The default voice", {"The default voice", "capture (en, en-US)", "other voice"}, 0, ""}},
      {"a voice sharing its name",
       game::voice_row(with(0, "capture"), SERVER_VOICES),
       {"Voice", "capture (en, en-US)", {"The default voice", "capture (en, en-US)", "other voice"}, 1, ""}},
      {"a voice of its own name",
       game::voice_row(with(0, "other voice"), SERVER_VOICES),
       {"Voice", "other voice", {"The default voice", "capture (en, en-US)", "other voice"}, 2, ""}},
      {"a voice gone",
       game::voice_row(with(0, "Gone"), SERVER_VOICES),
       {"Voice",
        "The default voice, as Gone is not installed",
        {"The default voice", "capture (en, en-US)", "other voice"},
        0,
        ""}},
      {"no list",
       game::voice_row(with(0, "Kept"), NOT_LISTED),
       {"Voice", "Kept", {"The default voice", "Kept"}, 1, "The speech server cannot be reached."}},
      {"voice, screen reader",
       game::voice_row(with(0, "Kept"), SCREEN_READER),
       {"Voice", "The screen reader's own", {}, -1, reader_note}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.row.label, c.expected.label) << c.what;
    EXPECT_EQ(c.row.value, c.expected.value) << c.what;
    EXPECT_EQ(c.row.choices, c.expected.choices) << c.what;
    EXPECT_EQ(c.row.current, c.expected.current) << c.what;
    EXPECT_EQ(c.row.note, c.expected.note) << c.what;
  }
}

TEST(SpeechOptionChoices, ANewValueIsUsedAndSampledAnUnchangedOneIsNot) {
  struct Case {
    const char* what;
    GameOptions before;
    bool rate;  // else the voice
    // Used by the voice cases alone; choose_speech_rate takes no listing.
    VoiceListing listing;
    int choice;
    GameOptions after;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> none;
  // The refused choices sit just past the ends: -1 and 6 around the six rates, 3 after the three
  // voice choices. Choosing the default for "Gone" counts as a change, although the row already
  // shows choice 0, because the saved name is cleared. The settings call carries both values, so a
  // new voice goes out with the rate of 30 kept.
  const Case cases[] = {
      {"faster",
       with(0, "v"),
       true,
       SERVER_VOICES,
       3,
       with(30, "v"),
       {"settings 30 [v]", "say! This is how the game speaks."}},
      {"slowest",
       with(37, ""),
       true,
       SERVER_VOICES,
       0,
       with(-60, ""),
       {"settings -60 []", "say! This is how the game speaks."}},
      {"the same rate", with(30, ""), true, SERVER_VOICES, 3, with(30, ""), none},
      {"rate out of range", with(0, ""), true, SERVER_VOICES, 6, with(0, ""), none},
      {"rate below range", with(0, ""), true, SERVER_VOICES, -1, with(0, ""), none},
      {"a voice",
       with(30, ""),
       false,
       SERVER_VOICES,
       2,
       with(30, "other voice"),
       {"settings 30 [other voice]", "say! This is how the game speaks."}},
      {"back to the default",
       with(0, "capture"),
       false,
       SERVER_VOICES,
       0,
       with(0, ""),
       {"settings 0 []", "say! This is how the game speaks."}},
      {"the same voice", with(0, "capture"), false, SERVER_VOICES, 1, with(0, "capture"), none},
      {"voice out of range", with(0, ""), false, SERVER_VOICES, 3, with(0, ""), none},
      {"the default for a voice gone",
       with(0, "Gone"),
       false,
       SERVER_VOICES,
       0,
       with(0, ""),
       {"settings 0 []", "say! This is how the game speaks."}},
      {"unlisted: the one kept", with(0, "Kept"), false, NOT_LISTED, 1, with(0, "Kept"), none},
      {"screen reader", with(0, ""), false, SCREEN_READER, 1, with(0, ""), none},
  };
  for (const Case& c : cases) {
    // The choice functions change the options in place, so each case works on its own copy, with
    // an empty recorder.
    GameOptions options = c.before;
    RecordingSpeech speech;
    const bool changed = c.rate ? game::choose_speech_rate(options, c.choice, &speech)
                                : game::choose_voice(options, c.listing, c.choice, &speech);
    // The return value must be true exactly when the options end up different, so it is derived
    // from before and after instead of being listed per case.
    EXPECT_EQ(changed, !(c.after == c.before)) << c.what;
    EXPECT_EQ(options, c.after) << c.what;
    EXPECT_EQ(speech.calls, c.calls) << c.what;
  }
}

TEST(SpeechOptionChoices, EveryRateStepIsOnTheScaleAndInOrder) {
  // One below the scale's lowest rate, so a first step exactly at that rate still passes the
  // strict comparison, while two equal steps fail it.
  int last = game::SLOWEST_SPEECH_RATE - 1;
  for (const game::SpeechRateStep& step : game::speech_rate_steps()) {
    EXPECT_TRUE(game::speech_rate_valid(step.rate)) << step.label;
    EXPECT_GT(step.rate, last) << step.label;
    last = step.rate;
  }
}

}  // namespace
