#include "tables/levels.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "tables/strength.h"

namespace tables {

namespace {

constexpr int WHOLE = 7;  // a line seen to its end

// One row a level. The lower levels look two plies ahead, then three, and
// differ most in how far along a line they see (a diagonal less far than a
// file or rank) and how far they follow captures; the upper ones in how
// many positions they look at. Why
// these rows: bench/TUNING.md.
constexpr std::array<Level, LEVEL_COUNT> LEVELS = {{
    // rating, depth, nodes, {straight, diagonal, capture plies}, margin
    {720, 2, 0, {4, 2, 3}, 15},
    {910, 2, 0, {4, 3, 3}, 10},
    {1090, 3, 3'000, {4, 3, 2}, 0},
    {1235, 3, 3'000, {5, 3, 2}, 0},
    {1440, 3, 3'000, {5, 4, 4}, 0},
    {1605, 4, 8'000, {6, 5, 6}, 0},
    {1935, 64, 15'000, {WHOLE, WHOLE, QUIESCENCE_DEPTH}, 0},
    {2010, MAX_PLY - 8, 0, {WHOLE, WHOLE, QUIESCENCE_DEPTH}, 0},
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
