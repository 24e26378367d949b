/*
 * Words both clocks for an engine and works out how long one search may take.
 */
#include "game/clock/search_clock.h"

#include <algorithm>

namespace game::clock {

using std::chrono::milliseconds;

std::string uci_go_line(const GameClock& clock) {
  const auto ms = [](milliseconds t) { return std::to_string(t.count()); };
  const std::string inc = ms(clock.control().increment);
  return "go wtime " + ms(clock.remaining(chess::WHITE)) + " btime " + ms(clock.remaining(chess::BLACK)) + " winc " +
         inc + " binc " + inc;
}

milliseconds search_budget(milliseconds left, milliseconds increment) {
  const milliseconds floor(10);
  const milliseconds wanted = left / 30 + increment * 3 / 4;
  // 300,000 ms with a 3,000 ms increment gives 10,000 + 2,250 = 12,250. std::clamp needs its
  // bounds in order, so the upper one is raised to 10 when half of what is left is less.
  return std::clamp(wanted, floor, std::max(floor, left / 2));
}

}  // namespace game::clock
