#include "tables/levels.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "tables/strength.h"

namespace tables {

namespace {

constexpr int WHOLE = 7;  // a line seen to its end

// One row a level. The lower levels differ most in sight and in how far
// they follow captures; the upper ones in how many positions they look at.
constexpr std::array<Level, LEVEL_COUNT> LEVELS = {{
    // rating, depth, nodes, {straight, diagonal, capture plies}, margin
    {720, 1, 0, {2, 1, 1}, 20},
    {920, 1, 0, {3, 2, 2}, 20},
    {1120, 2, 0, {4, 3, 3}, 15},
    {1320, 3, 3'000, {5, 4, 4}, 0},
    {1520, 4, 8'000, {6, 5, 6}, 0},
    {1720, 6, 20'000, {WHOLE, 6, 8}, 0},
    {1920, 64, 50'000, {WHOLE, WHOLE, QUIESCENCE_DEPTH}, 0},
    {2120, MAX_PLY - 8, 0, {WHOLE, WHOLE, QUIESCENCE_DEPTH}, 0},
}};

}  // namespace

const Level& level(int number) { return LEVELS[std::size_t(std::clamp(number, 1, LEVEL_COUNT) - 1)]; }

SearchLimits limits_for_level(int number) {
  const Level& row = level(number);
  SearchLimits limits = limits_for_setting(2);
  limits.max_depth = std::min(row.depth, limits.max_depth);
  limits.max_nodes = row.nodes;
  limits.sight = row.sight;
  limits.random_margin = row.margin;
  return limits;
}

int level_for_elo(int elo) {
  int nearest = 1;
  for (int n = 2; n <= LEVEL_COUNT; ++n)
    if (std::abs(level(n).rating - elo) < std::abs(level(nearest).rating - elo)) nearest = n;
  return nearest;
}

}  // namespace tables
