/*
 * Holds the list of time controls on offer, words a control, and turns two typed fields into a
 * control or a refusal. Typed text is trimmed, read as digits and checked against its limits
 * before a control is built from it.
 */
#include "game/clock/time_control.h"

#include "game/clock/counted.h"

#include <charconv>

namespace game::clock {

using std::chrono::minutes;
using std::chrono::seconds;

const std::vector<TimeControlChoice>& time_control_choices() {
  // Built on the first call and kept, so the reference returned stays good for the rest of the
  // program.
  static const std::vector<TimeControlChoice> choices = {
      {"No clock.", std::nullopt},
      {"5 minutes plus 3 seconds a move.", TimeControl{minutes(5), seconds(3)}},
      {"10 minutes plus 5 seconds a move.", TimeControl{minutes(10), seconds(5)}},
      {"15 minutes plus 10 seconds a move.", TimeControl{minutes(15), seconds(10)}},
      {"30 minutes.", TimeControl{minutes(30), seconds(0)}},
      {"Other time control.", std::nullopt, true},
  };
  return choices;
}

std::string time_control_text(const TimeControl& control) {
  using std::chrono::duration_cast;
  std::string text = counted(duration_cast<minutes>(control.initial).count(), "minute", "minutes");
  // Without an increment the text ends after the minutes, as in "30 minutes."
  if (control.increment > seconds(0)) {
    text += " plus ";
    text += counted(duration_cast<seconds>(control.increment).count(), "second", "seconds");
    text += " a move";
  }
  return text + ".";
}

namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Blank text has to leave here: substr() would throw with a start of npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole number from low to high, digits only; nothing otherwise.
std::optional<int> whole_number(std::string_view text, int low, int high) {
  text = trimmed(text);
  // The length is counted after trimming and includes leading zeros, so "0000005" is refused
  // although its value is 5.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "5m" is caught by the end check. It
  // does take a minus sign, and "-0" would pass a low limit of 0, hence the look at the front.
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '-') return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

OtherTimeControl read_other_time_control(std::string_view minutes_text, std::string_view increment_text) {
  const auto game_minutes = whole_number(minutes_text, 1, max_minutes);
  // The minutes are judged first: with both fields wrong, the player hears the refusal of the
  // minutes.
  if (!game_minutes)
    return {std::nullopt, "The minutes must be a whole number from 1 to " + std::to_string(max_minutes) + "."};
  // Blank and unreadable are told apart here: blank gives 0, while "x" leaves the increment empty
  // and is refused below.
  std::optional<int> increment =
      trimmed(increment_text).empty() ? std::optional<int>(0) : whole_number(increment_text, 0, max_increment_seconds);
  if (!increment)
    return {std::nullopt,
            "The seconds added a move must be a whole number from 0 to " + std::to_string(max_increment_seconds) + "."};
  return {TimeControl{minutes(*game_minutes), seconds(*increment)}, {}};
}

}  // namespace game::clock
