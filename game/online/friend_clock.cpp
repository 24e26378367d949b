#include "game/online/friend_clock.h"

#include <utility>

#include "game/board/clock_turns.h"

namespace game {

void receive_time_control(FriendClockState& c, const TimeControlMessage& m) {
  c.control = clock::TimeControl{m.initial, m.increment};
}

void receive_clock(SharedState& s, FriendClockState& c, const ClockMessage& m) {
  c.friend_left = m.remaining;
  c.friend_keeps_clock = true;
  if (s.clock) s.clock->set_opponent_grace(clock::FRIEND_GRACE);
}

void friend_moved_on_clock(SharedState& s, FriendClockState& c, Effects& out) {
  const std::optional<std::chrono::milliseconds> left = std::exchange(c.friend_left, std::nullopt);
  if (!s.clock || s.clock->ended()) return;
  if (!c.friend_keeps_clock) {
    s.clock.reset();
    out.speak(FRIEND_KEEPS_NO_CLOCK_SENTENCE);
    return;
  }
  s.clock->opponent_moved(left);
  // The friend's time after its move, for the game's record (its PGN clock comments).
  note_clock_left(s, ~s.player_colour());
  if (s.board.outcome().over()) s.clock->end();
}

void receive_time_up(SharedState& s, const TimeUpMessage& m, Effects& out) {
  // A game without a clock hears the friend's own words of it instead.
  if (!s.clock || s.clock->ended()) return;
  const clock::TimeUp end = s.clock->fallen_elsewhere(s.board, m.flagged);
  announce_time_up(end, s.player_colour(), out, clock::Opponent::Friend);
}

bool ended_on_time(const SharedState& s) { return s.clock && s.clock->ended_on_time(); }

}  // namespace game
