/*
 * Turns clock readings and the end of a game on time into the sentences the player hears. Both
 * clocks are worded through the same time text, and the end on time is chosen from which side fell
 * and whether that is a draw. The warnings keep the reading before, so they depend on being given
 * the player's time in order, reading after reading.
 */
#include "game/clock/clock_texts.h"

#include "game/clock/counted.h"

#include <array>

namespace game::clock {

using std::chrono::milliseconds;

namespace {

std::string opponent_name(Opponent opponent) { return opponent == Opponent::Computer ? "the computer" : "your friend"; }

std::string capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

std::string time_text(milliseconds left) {
  const long long ms = std::max<long long>(0, left.count());
  // The tenth is cut, not rounded: 8,470 ms gives 8, then 4, so "8.4 seconds". A negative time has
  // become "0.0 seconds".
  if (ms < 10'000) {
    std::string text = std::to_string(ms / 1000);
    text += '.';
    text += char('0' + ms / 100 % 10);
    return text + " seconds";
  }
  const long long seconds = ms / 1000;
  if (seconds < 60) return counted(seconds, "second", "seconds");
  std::string text = counted(seconds / 60, "minute", "minutes");
  // A full minute leaves the seconds out: 240,000 ms is "4 minutes", 252,000 ms "4 minutes 12
  // seconds".
  if (seconds % 60) {
    text += ' ';
    text += counted(seconds % 60, "second", "seconds");
  }
  return text;
}

std::string clocks_text(const GameClock& clock, chess::Color player, Opponent opponent) {
  return "You have " + time_text(clock.remaining(player)) + ". " + capitalised(opponent_name(opponent)) + " has " +
         time_text(clock.remaining(~player)) + ".";
}

std::string time_up_text(const TimeUp& end, chess::Color player, Opponent opponent) {
  const std::string them = opponent_name(opponent);
  const std::string theirs = opponent == Opponent::Computer ? "The computer's" : "Your friend's";
  if (end.fallen == player)
    return end.draw ? "Your time is up, but " + them + " cannot win: the game is a draw."
                    : "Your time is up. You lose!";
  return end.draw ? theirs + " time is up, but you cannot win: the game is a draw." : theirs + " time is up. You win!";
}

std::optional<std::string> TimeWarnings::after(milliseconds left) {
  struct Warning {
    milliseconds at;
    const char* text;
  };
  // Lowest first: a jump through several marks says only the lowest.
  static constexpr std::array<Warning, 3> warnings = {{
      {milliseconds(10'000), "10 seconds left."},
      {milliseconds(30'000), "30 seconds left."},
      {milliseconds(60'000), "One minute left."},
  }};
  const milliseconds before = last_;
  // Kept on every call, warning or not, so a time lifted by an increment arms the marks below it
  // again.
  last_ = left;
  // Strictly above before, at or below now: 60,200 to 60,000 warns, and the next reading, 59,900,
  // does not. A clock that starts at exactly 60,000 gives no one-minute warning.
  for (const Warning& w : warnings)
    if (before > w.at && left <= w.at) return w.text;
  return std::nullopt;
}

}  // namespace game::clock
