// The clock of the game in play: the game's two clocks, the warnings of the
// player's own time and the cue of its last seconds, looked at on every tick
// of the board's timer. The clocks start when the board opens (the side to
// move first), not at the first move: the player's time is the player's to
// spend from the first look at the board.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "chess/board.h"
#include "game/clock/clock_texts.h"
#include "game/clock/game_clock.h"
#include "game/clock/time_up.h"

namespace game::clock {

// What one tick brings the player.
struct ClockTick {
  std::optional<std::string> warning{};  // "30 seconds left."
  bool cue = false;                      // a second has gone in the player's last ten
  std::optional<TimeUp> time_up{};       // a clock has reached zero: the game is over
};

class ClockInPlay {
 public:
  ClockInPlay(const TimeControl& control, const TimeSource& time, chess::Color player);

  GameClock& clock() { return clock_; }
  const GameClock& clock() const { return clock_; }
  chess::Color player() const { return player_; }

  // What c has left, as a saved game says: the warnings start from there.
  void set_remaining(chess::Color c, std::chrono::milliseconds left);
  // The board has opened: the clock of the side to move runs.
  void start(chess::Color to_move);
  // The side to move has moved. When its time was up first, the game has
  // ended on time: the end is returned, the move does not count.
  std::optional<TimeUp> move_made(const chess::Board& board);
  // The side to move's clock, looked at: a warning, a cue, or the end.
  // Nothing once the game has ended. The clock follows the board's side to
  // move, which a takeback may give back without a move.
  ClockTick tick(const chess::Board& board);
  // The game has ended, on time or otherwise: both clocks stop, and ticks
  // bring nothing more.
  void end();
  bool ended() const { return ended_; }

 private:
  std::optional<TimeUp> fall(const chess::Board& board, chess::Color fallen);
  GameClock clock_;
  chess::Color player_;
  TimeWarnings warnings_;
  long long last_cue_second_ = -1;  // the second of the last ten the cue last marked
  bool ended_ = false;
};

// The seconds under which each second is marked by a cue.
inline constexpr std::chrono::milliseconds CUE_UNDER{10'000};

}  // namespace game::clock
