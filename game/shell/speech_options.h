// The options screen's two rows for the game's own voice, "Speech rate" and
// "Voice": what each shows, what its choice dialog offers, and what a choice
// does (the new setting goes to the speech output, which then says a sample
// sentence with it). The screen only shows the rows and asks the choice.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/shell/options.h"
#include "game/shell/speech.h"

namespace game {

// Said, interrupting, with each new rate or voice.
inline constexpr const char* SPEECH_SAMPLE = "This is how the game speaks.";
// The longest the options screen waits for the list of voices.
inline constexpr std::chrono::milliseconds VOICE_LISTING_LIMIT{2000};

// A rate the player can choose, on speech-dispatcher's scale (SAPI's is a
// tenth of it).
struct SpeechRateStep {
  const char* label;
  int rate;
};
// slowest -60, slower -30, normal 0, faster 30, much faster 60, fastest 100.
std::span<const SpeechRateStep> speech_rate_steps();

struct SpeechOptionRow {
  std::string label;                 // "Speech rate", "Voice"
  std::string value;                 // shown and said beside the label
  std::vector<std::string> choices;  // what the choice dialog offers; empty: nothing to choose
  int current = -1;                  // the choice in use, or -1 when none is
  std::string note;                  // said on opening the choice, when not empty: why a list is short or missing
};

SpeechOptionRow speech_rate_row(const GameOptions& options, const VoiceListing& listing);
SpeechOptionRow voice_row(const GameOptions& options, const VoiceListing& listing);

// Takes choice number `choice` of the row made from the same options and
// listing. When the option changes, the speech output gets the new settings
// and says the sample; returns whether it changed (the settings file is then
// written by the caller). A choice out of range changes nothing.
bool choose_speech_rate(GameOptions& options, int choice, SpeechOutput* speech);
bool choose_voice(GameOptions& options, const VoiceListing& listing, int choice, SpeechOutput* speech);

SpeechSettings speech_settings(const GameOptions& options);

// The voices of the installed speech output (speech_output()), waiting no
// longer than VOICE_LISTING_LIMIT.
VoiceListing list_game_voices();

}  // namespace game
