/*
 * Keeps a stored time for each side and the moment the running clock started; what the running
 * side has left is worked out from the time source when asked, so nothing has to count it down.
 * The time used must go into left_ before turn_ or since_ changes, or it would be lost.
 */
#include "game/clock/game_clock.h"

#include <algorithm>

namespace game::clock {

using std::chrono::duration_cast;

GameClock::GameClock(const TimeControl& control, const TimeSource& time)
    : control_(control), time_(time), left_{control.initial, control.initial} {}

GameClock::milliseconds GameClock::elapsed() const {
  return running_ ? duration_cast<milliseconds>(time_.now() - since_) : milliseconds(0);
}

void GameClock::start(chess::Color to_move) {
  if (running_) left_[turn_] = remaining(turn_);
  turn_ = to_move;
  since_ = time_.now();
  // Once move_made() has recorded a fall, no later start sets a clock running.
  running_ = !fallen_;
}

void GameClock::stop() {
  if (!running_) return;
  left_[turn_] = remaining(turn_);
  running_ = false;
}

GameClock::milliseconds GameClock::remaining(chess::Color c) const {
  if (c != turn_) return left_[c];
  return std::max(milliseconds(0), left_[c] - elapsed());
}

GameClock::milliseconds GameClock::past_zero(chess::Color c) const {
  if (c != turn_) return milliseconds(0);
  return std::max(milliseconds(0), elapsed() - left_[c]);
}

void GameClock::set_remaining(chess::Color c, milliseconds left) {
  // The new value counts from now; otherwise the time already run would be taken from it too.
  if (running_ && c == turn_) since_ = time_.now();
  left_[c] = std::max(milliseconds(0), left);
}

bool GameClock::move_made() {
  if (fallen()) {
    stop();
    // Recorded because fallen() looks at remaining time just while a clock runs, and stop() has
    // ended that.
    fallen_ = turn_;
    return false;
  }
  const chess::Color mover = turn_;
  left_[mover] = remaining(mover) + control_.increment;
  turn_ = ~mover;
  since_ = time_.now();
  return true;
}

std::optional<chess::Color> GameClock::fallen() const {
  if (fallen_) return fallen_;
  if (running_ && remaining(turn_) == milliseconds(0)) return turn_;
  return std::nullopt;
}

}  // namespace game::clock
