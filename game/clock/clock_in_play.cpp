/*
 * Ties a game's clock to its board and to one player's side. Moves and ticks pass through here to
 * the clock, and a side's fall is judged on the board and kept as the result. Once ended_ is set,
 * starts, moves and ticks change nothing more.
 */
#include "game/clock/clock_in_play.h"

namespace game::clock {

using std::chrono::milliseconds;

ClockInPlay::ClockInPlay(const TimeControl& control, const TimeSource& time, chess::Color player)
    : clock_(control, time), player_(player), warnings_(control.initial) {}

void ClockInPlay::set_remaining(chess::Color c, milliseconds left) {
  clock_.set_remaining(c, left);
  // The warnings follow the player's own time alone, so they begin afresh from the new amount.
  if (c == player_) warnings_ = TimeWarnings(clock_.remaining(c));
}

void ClockInPlay::start(chess::Color to_move) {
  if (!ended_) clock_.start(to_move);
}

std::optional<TimeUp> ClockInPlay::fall(const chess::Board& board, chess::Color fallen) {
  end();
  time_up_ = time_up(board, fallen);
  return time_up_;
}

TimeUp ClockInPlay::fallen_elsewhere(const chess::Board& board, chess::Color fallen) { return *fall(board, fallen); }

// The increment is added in advance: 10 seconds left with an increment of 2 gives 12.
milliseconds ClockInPlay::left_after_move() const { return clock_.remaining(player_) + clock_.control().increment; }

void ClockInPlay::opponent_moved(std::optional<milliseconds> left) {
  if (ended_) return;
  clock_.start(player_);
  // Set after the turn has passed to the player, so the reported time replaces this clock's own
  // count for the opponent.
  if (left) clock_.set_remaining(~player_, *left);
}

std::optional<TimeUp> ClockInPlay::move_made(const chess::Board& board) {
  if (ended_) return std::nullopt;
  // Read before the clock's move_made, which can change whose turn it is.
  const chess::Color mover = clock_.side_to_move();
  if (!clock_.move_made()) return fall(board, mover);
  return std::nullopt;
}

ClockTick ClockInPlay::tick(const chess::Board& board) {
  ClockTick out;
  if (ended_ || !clock_.running()) return out;
  if (clock_.side_to_move() != board.side_to_move()) clock_.start(board.side_to_move());
  if (const auto fallen = clock_.fallen()) {
    // The opponent's fall waits for its grace, which it may never get.
    const bool claimed = *fallen == player_ || (opponent_grace_ && clock_.past_zero(*fallen) >= *opponent_grace_);
    if (claimed) {
      out.time_up = fall(board, *fallen);
      return out;
    }
  }
  const milliseconds left = clock_.remaining(player_);
  out.warning = warnings_.after(left);
  if (clock_.side_to_move() == player_ && left < CUE_UNDER) {
    // Whole seconds, so 9900 and 9100 ms both give 9 and cue once between them, however often tick
    // is called.
    const long long second = left.count() / 1000;
    out.cue = second != last_cue_second_;
    last_cue_second_ = second;
  } else {
    // No second equals -1, so the player's next low-time tick cues at once.
    last_cue_second_ = -1;
  }
  return out;
}

void ClockInPlay::end() {
  ended_ = true;
  clock_.stop();
}

}  // namespace game::clock
