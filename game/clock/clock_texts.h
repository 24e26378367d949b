// What the player hears of the clocks: both clocks on demand, the warnings of
// the player's own time, and the end of a game on time.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "chess/types.h"
#include "game/clock/game_clock.h"
#include "game/clock/time_up.h"

namespace game::clock {

enum class Opponent { Computer, Friend };

// "4 minutes 12 seconds", "42 seconds", "8.4 seconds": whole seconds under a
// minute, tenths under ten seconds, always rounded down as a clock shows it.
std::string time_text(std::chrono::milliseconds left);

// "You have 4 minutes 12 seconds. The computer has 3 minutes 58 seconds."
std::string clocks_text(const GameClock& clock, chess::Color player, Opponent opponent);

// "Your time is up. You lose!" and the other ends of a game on time.
std::string time_up_text(const TimeUp& end, chess::Color player, Opponent opponent);

// The warnings of the player's own time at one minute, 30 and 10 seconds:
// each once as the time falls through it, again only after an increment has
// lifted the time back above it.
class TimeWarnings {
 public:
  explicit TimeWarnings(std::chrono::milliseconds start) : last_(start) {}
  // The warning to speak now the player has `left`, if any.
  std::optional<std::string> after(std::chrono::milliseconds left);

 private:
  std::chrono::milliseconds last_;
};

}  // namespace game::clock
