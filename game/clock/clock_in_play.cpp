#include "game/clock/clock_in_play.h"

namespace game::clock {

using std::chrono::milliseconds;

ClockInPlay::ClockInPlay(const TimeControl& control, const TimeSource& time, chess::Color player)
    : clock_(control, time), player_(player), warnings_(control.initial) {}

void ClockInPlay::set_remaining(chess::Color c, milliseconds left) {
  clock_.set_remaining(c, left);
  if (c == player_) warnings_ = TimeWarnings(clock_.remaining(c));
}

void ClockInPlay::start(chess::Color to_move) {
  if (!ended_) clock_.start(to_move);
}

std::optional<TimeUp> ClockInPlay::fall(const chess::Board& board, chess::Color fallen) {
  end();
  return time_up(board, fallen);
}

std::optional<TimeUp> ClockInPlay::move_made(const chess::Board& board) {
  if (ended_) return std::nullopt;
  const chess::Color mover = clock_.side_to_move();
  if (!clock_.move_made()) return fall(board, mover);
  return std::nullopt;
}

ClockTick ClockInPlay::tick(const chess::Board& board) {
  ClockTick out;
  if (ended_ || !clock_.running()) return out;
  if (clock_.side_to_move() != board.side_to_move()) clock_.start(board.side_to_move());
  if (const auto fallen = clock_.fallen()) {
    out.time_up = fall(board, *fallen);
    return out;
  }
  const milliseconds left = clock_.remaining(player_);
  out.warning = warnings_.after(left);
  if (clock_.side_to_move() == player_ && left < CUE_UNDER) {
    const long long second = left.count() / 1000;
    out.cue = second != last_cue_second_;
    last_cue_second_ = second;
  } else {
    last_cue_second_ = -1;
  }
  return out;
}

void ClockInPlay::end() {
  ended_ = true;
  clock_.stop();
}

}  // namespace game::clock
