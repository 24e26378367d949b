// The two clocks of a game: the clock of the side to move runs; a move stops
// it, adds the increment to the mover and starts the other. A clock that
// reaches zero has fallen, and stays at zero.
#pragma once

#include <array>
#include <chrono>
#include <optional>

#include "chess/types.h"
#include "game/clock/time_control.h"
#include "game/clock/time_source.h"

namespace game::clock {

class GameClock {
 public:
  using milliseconds = std::chrono::milliseconds;

  // Both clocks full and stopped; start() sets one running.
  GameClock(const TimeControl& control, const TimeSource& time);

  const TimeControl& control() const { return control_; }
  // Starts (or goes on with) the clock of the side to move.
  void start(chess::Color to_move);
  // Stops both clocks, keeping what is left: the game has ended, or is left.
  void stop();
  bool running() const { return running_; }
  chess::Color side_to_move() const { return turn_; }

  // What side c has left now, never below zero.
  milliseconds remaining(chess::Color c) const;
  // What c has left, as a saved game or the friend's message says.
  void set_remaining(chess::Color c, milliseconds left);

  // The side to move has moved: its time is taken, then the increment is
  // added and the other side's clock starts. False when its time was up
  // first: then nothing is added and both clocks stop.
  bool move_made();

  // How far the running clock of c has gone past zero: the time a fall has
  // waited to be claimed.
  milliseconds past_zero(chess::Color c) const;

  // The side whose clock has reached zero, if one has.
  std::optional<chess::Color> fallen() const;

 private:
  milliseconds elapsed() const;
  TimeControl control_;
  const TimeSource& time_;
  std::array<milliseconds, 2> left_;  // what each side had when its clock last stopped
  std::chrono::steady_clock::time_point since_{};
  chess::Color turn_ = chess::WHITE;
  bool running_ = false;
  std::optional<chess::Color> fallen_;
};

}  // namespace game::clock
