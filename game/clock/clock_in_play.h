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
  // What the player will have once their move is made: what is left now
  // and the increment (told to the friend with the move).
  std::chrono::milliseconds left_after_move() const;
  // The opponent's move has arrived (online): its clock stops at `left`, as
  // its own side counted it, when it says; the player's clock starts now.
  void opponent_moved(std::optional<std::chrono::milliseconds> left);
  // How long the opponent's clock may stay at zero before its fall is
  // claimed: none offline, where this side keeps the only clock; online the
  // friend's own game tells its fall, and this side waits out the network
  // first. Nothing: never claimed here (a friend not known to keep a clock).
  void set_opponent_grace(std::optional<std::chrono::milliseconds> grace) { opponent_grace_ = grace; }
  // The side to move's clock, looked at: a warning, a cue, or the end.
  // Nothing once the game has ended. The clock follows the board's side to
  // move, which a takeback may give back without a move.
  ClockTick tick(const chess::Board& board);
  // The game has ended, on time or otherwise: both clocks stop, and ticks
  // bring nothing more.
  void end();
  bool ended() const { return ended_; }
  // The friend's game says a clock has fallen: the game ends so.
  TimeUp fallen_elsewhere(const chess::Board& board, chess::Color fallen);
  // The end on time, once the game has ended so.
  const std::optional<TimeUp>& ended_on_time() const { return time_up_; }

 private:
  std::optional<TimeUp> fall(const chess::Board& board, chess::Color fallen);
  GameClock clock_;
  chess::Color player_;
  TimeWarnings warnings_;
  long long last_cue_second_ = -1;  // the second of the last ten the cue last marked
  std::optional<std::chrono::milliseconds> opponent_grace_{0};
  bool ended_ = false;
  std::optional<TimeUp> time_up_;
};

// The seconds under which each second is marked by a cue.
inline constexpr std::chrono::milliseconds CUE_UNDER{10'000};
// The time the friend's game has to tell its own fall before this side
// claims it: the friend's move or its word may still be on the way.
inline constexpr std::chrono::milliseconds FRIEND_GRACE{2'000};

}  // namespace game::clock
