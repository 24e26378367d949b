// What the computer is told of the clocks: the UCI "go" line for an engine,
// and the time the built-in search gives itself for one move.
#pragma once

#include <chrono>
#include <string>

#include "game/clock/game_clock.h"

namespace game::clock {

// "go wtime 298000 btime 300000 winc 3000 binc 3000", in milliseconds.
std::string uci_go_line(const GameClock& clock);

// A thirtieth of what is left plus three quarters of the increment, at least
// 10 ms and at most half of what is left (the increment comes only after the
// move), so a search never spends the clock down in one move.
std::chrono::milliseconds search_budget(std::chrono::milliseconds left, std::chrono::milliseconds increment);

}  // namespace game::clock
