// The options screen's rows beyond the table of choice options: options whose
// values the game finds at run time, added here in the order they are listed.
#include <memory>

#include "game/shell/option_rows.h"
#include "game/shell/speech_options.h"

namespace game {

namespace {

// A row whose choices come from the speech rows; while a screen reader
// speaks for the game, its one value says so and choosing does nothing.
OptionRow speech_row(SpeechOptionRow (*make)(const GameOptions&, const VoiceListing&),
                     std::shared_ptr<const VoiceListing> listing,
                     std::function<void(GameOptions&, const VoiceListing&, int)> choose) {
  const std::string label = make(GameOptions{}, *listing).label;
  return {label,
          [make, listing](const GameOptions& options) {
            SpeechOptionRow row = make(options, *listing);
            return row.choices.empty() ? std::vector<std::string>{row.value} : row.choices;
          },
          [make, listing](const GameOptions& options) {
            SpeechOptionRow row = make(options, *listing);
            return row.choices.empty() ? 0 : row.current;
          },
          [listing, choose](GameOptions& options, int index) {
            if (!listing->screen_reader) choose(options, *listing, index);
          }};
}

}  // namespace

std::vector<OptionRow> extra_option_rows() {
  // Listed once for the screen, waiting on the speech worker at most its limit.
  const auto listing = std::make_shared<const VoiceListing>(list_game_voices());
  return {speech_row(speech_rate_row, listing,
                     [](GameOptions& options, const VoiceListing&, int index) {
                       choose_speech_rate(options, index, speech_output());
                     }),
          speech_row(voice_row, listing, [](GameOptions& options, const VoiceListing& voices, int index) {
            choose_voice(options, voices, index, speech_output());
          })};
}

}  // namespace game
