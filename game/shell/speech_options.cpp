/*
 * Turns the speech options and a voice listing into rows for the options screen, and a chosen
 * index back into an option. The row builders and the choosers work out their lists afresh from
 * the same inputs, so an index holds only while the options and the listing stay as they were when
 * the row was made. A change goes into the options first and then through use() to the speech
 * output.
 */
#include "game/shell/speech_options.h"

#include <algorithm>

namespace game {

namespace {

// A choice index is a position in this table: speech_rate_row adds the labels in this order and
// choose_speech_rate reads the rate back by it.
constexpr SpeechRateStep RATE_STEPS[] = {{"slowest", -60}, {"slower", -30},     {"normal", 0},
                                         {"faster", 30},   {"much faster", 60}, {"fastest", 100}};

constexpr const char* DEFAULT_VOICE = "The default voice";
constexpr const char* SCREEN_READER_OWN = "The screen reader's own";
constexpr const char* SCREEN_READER_NOTE =
    "A screen reader speaks for the game, at its own rate and in its own voice; set them in the screen reader.";

bool listed(const VoiceListing& listing, const std::string& name) {
  return std::any_of(listing.voices.begin(), listing.voices.end(),
                     [&](const SpeechVoice& voice) { return voice.name == name; });
}

// The voices to choose, one per name, in the order listed.
std::vector<std::string> voice_names(const VoiceListing& listing) {
  std::vector<std::string> names;
  // A repeated name keeps its first place, so positions here can differ from those in
  // listing.voices.
  for (const SpeechVoice& voice : listing.voices)
    if (std::find(names.begin(), names.end(), voice.name) == names.end()) names.push_back(voice.name);
  return names;
}

// The name, with its languages when more than one entry shares it.
std::string voice_label(const VoiceListing& listing, const std::string& name) {
  std::vector<std::string> languages;
  int entries = 0;
  for (const SpeechVoice& voice : listing.voices) {
    if (voice.name != name) continue;
    ++entries;
    if (!voice.language.empty() && std::find(languages.begin(), languages.end(), voice.language) == languages.end())
      languages.push_back(voice.language);
  }
  // Two entries named Anna, with en-US and de, give "Anna (en-US, de)". A single entry, or several
  // without a language, gives the bare name, and so does a name that is not listed.
  if (entries < 2 || languages.empty()) return name;
  std::string label = name + " (";
  for (std::size_t i = 0; i < languages.size(); ++i) label += (i ? ", " : "") + languages[i];
  return label + ")";
}

// The voices offered: those listed, or, when none could be, the one set.
std::vector<std::string> offered_voices(const GameOptions& options, const VoiceListing& listing) {
  std::vector<std::string> names = voice_names(listing);
  // Lets voice_row point at the saved voice, as choice 1, while there is no list.
  if (names.empty() && !options.voice.empty()) names.push_back(options.voice);
  return names;
}

void use(const GameOptions& options, SpeechOutput* speech) {
  if (!speech) return;
  // The settings go first so that the sample is heard with them; interrupting cuts off the sample
  // of the choice before.
  speech->set_settings(speech_settings(options));
  speech->say(SPEECH_SAMPLE, true);
}

}  // namespace

std::span<const SpeechRateStep> speech_rate_steps() { return RATE_STEPS; }

SpeechSettings speech_settings(const GameOptions& options) { return {options.speech_rate, options.voice}; }

SpeechOptionRow speech_rate_row(const GameOptions& options, const VoiceListing& listing) {
  if (listing.screen_reader) return {"Speech rate", SCREEN_READER_OWN, {}, -1, SCREEN_READER_NOTE};
  SpeechOptionRow row{"Speech rate", {}, {}, -1, {}};
  for (const SpeechRateStep& step : RATE_STEPS) {
    // Taken before the label is added, so the size is this step's own index: for rate 30 three
    // labels are in, and current becomes 3.
    if (step.rate == options.speech_rate) row.current = int(row.choices.size());
    row.choices.push_back(step.label);
  }
  // A rate from an older or hand-edited file, between the steps.
  row.value = row.current >= 0 ? row.choices[row.current]
                               : std::to_string(options.speech_rate) + ", from -100 (slowest) to 100 (fastest)";
  return row;
}

SpeechOptionRow voice_row(const GameOptions& options, const VoiceListing& listing) {
  if (listing.screen_reader) return {"Voice", SCREEN_READER_OWN, {}, -1, SCREEN_READER_NOTE};
  SpeechOptionRow row{"Voice", {}, {}, -1, {}};
  const std::vector<std::string> names = offered_voices(options, listing);
  row.choices.push_back(DEFAULT_VOICE);
  for (const std::string& name : names) row.choices.push_back(voice_label(listing, name));
  row.note = listing.why;
  if (options.voice.empty()) {
    row.value = DEFAULT_VOICE;
    row.current = 0;
  } else if (listing.why.empty() && !listed(listing, options.voice)) {
    // Kept in the settings: it speaks again once it is installed again.
    row.value = std::string(DEFAULT_VOICE) + ", as " + options.voice + " is not installed";
    row.current = 0;
  } else {
    row.value = voice_label(listing, options.voice);
    // The default voice holds index 0, which shifts the names by one: the second name is choice 2.
    row.current = 1 + int(std::find(names.begin(), names.end(), options.voice) - names.begin());
  }
  return row;
}

bool choose_speech_rate(GameOptions& options, int choice, SpeechOutput* speech) {
  if (choice < 0 || choice >= int(std::size(RATE_STEPS)) || RATE_STEPS[choice].rate == options.speech_rate)
    return false;
  options.speech_rate = RATE_STEPS[choice].rate;
  use(options, speech);
  return true;
}

bool choose_voice(GameOptions& options, const VoiceListing& listing, int choice, SpeechOutput* speech) {
  if (listing.screen_reader) return false;
  const std::vector<std::string> names = offered_voices(options, listing);
  // The upper bound is included because of the default voice at 0: with two names, 0 to 2 are
  // valid.
  if (choice < 0 || choice > int(names.size())) return false;
  const std::string voice = choice == 0 ? std::string() : names[choice - 1];
  if (voice == options.voice) return false;
  options.voice = voice;
  use(options, speech);
  return true;
}

VoiceListing list_game_voices() {
  SpeechOutput* speech = speech_output();
  // The reason in why also makes voice_row show a saved voice as set, not as uninstalled.
  if (!speech) return {false, {}, "The game has no speech output."};
  return speech->list_voices(VOICE_LISTING_LIMIT);
}

}  // namespace game
