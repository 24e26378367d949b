// The clocks of an online game as the friend's lines tell them: the host's
// time control for the guest's game, the friend's time left with each of its
// moves (so both games show the same clocks), and the friend's word that a
// clock has fallen. The lines are written in server_lines and read in
// server_message.
#pragma once

#include <chrono>
#include <optional>

#include "game/board/effects.h"
#include "game/clock/time_control.h"
#include "game/online/server_message.h"
#include "game/shell/state.h"

namespace game {

struct FriendClockState {
  std::optional<clock::TimeControl> control;             // the host's, for the board line after it
  std::optional<std::chrono::milliseconds> friend_left;  // the friend's, for the move line after it
  bool friend_keeps_clock = false;                       // a clock line has come in this game
};

// What the host hears when its friend's game is older and keeps no clock.
inline constexpr const char* FRIEND_KEEPS_NO_CLOCK_SENTENCE =
    "Your friend's game has no clock: the game goes on without one.";

// The host's time control, kept for the board line that follows it.
void receive_time_control(FriendClockState& c, const TimeControlMessage& m);
// The friend's time left, kept for its move; from now on this side may
// claim the friend's fall, after the grace for the network.
void receive_clock(SharedState& s, FriendClockState& c, const ClockMessage& m);
// The friend's move has been applied: its clock stops at the time it told,
// the player's starts. A move that ended the game stops both; a friend that
// never tells its clock has none, and the game goes on without one.
void friend_moved_on_clock(SharedState& s, FriendClockState& c, Effects& out);
// The friend's game says a clock has fallen: the player hears the end in
// their own words, once, and the game is over.
void receive_time_up(SharedState& s, const TimeUpMessage& m, Effects& out);
// The game has ended on time here: what the friend's lines say after it
// (its words of the end for older games) is not said.
bool ended_on_time(const SharedState& s);

}  // namespace game
