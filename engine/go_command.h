// The "go" command: what the GUI asks for, read into one value, and the
// search limits it makes for the side to move.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chess/types.h"
#include "tables/search.h"

namespace engine {

struct GoRequest {
  std::optional<int> perft;  // "go perft N": count moves, do not search
  std::optional<int> depth;
  std::optional<int> mate;  // mate in N moves: searched to depth 2N
  std::optional<std::int64_t> movetime;
  std::optional<std::int64_t> time[2];  // wtime, btime
  std::int64_t increment[2] = {0, 0};   // winc, binc
  std::optional<int> moves_to_go;
  std::optional<std::uint64_t> nodes;
  bool infinite = false;              // also "ponder": search until "stop"
  std::vector<std::string> problems;  // words that were not understood, to be reported
};

GoRequest parse_go(const std::vector<std::string_view>& words);

// How long to think with the clock as given: a share of the time left, the
// increment mostly spent, and never near the flag. Nothing without a clock.
std::optional<std::int64_t> time_for_move(const GoRequest& go, chess::Color side);

// The limits of one search: the request within those of the strength chosen
// (a skill level, or one of the game's settings). The request alone decides
// the time.
tables::SearchLimits limits_for(const GoRequest& go, chess::Color side, const tables::SearchLimits& strength);

}  // namespace engine
