#include "tables/strength.h"

#include <algorithm>

#include "tables/levels.h"

namespace tables {

SearchLimits limits_for_setting(int setting) {
  if (setting == 1) {
    SearchLimits casual;
    // One move ahead and the exchanges it starts: no piece left hanging, but
    // no plan either, and a loose choice among moves about a pawn apart.
    casual.max_depth = 1;
    casual.random_margin = 100;
    casual.movetime_ms = 1000;
    return casual;
  }
  SearchLimits full;
  full.movetime_ms = 1000;
  return full;
}

SearchLimits limits_for(const Strength& strength) {
  return strength.level > 0 ? limits_for_level(strength.level) : limits_for_setting(strength.setting);
}

SearchLimits limits_for_skill(int level) {
  level = std::clamp(level, 0, 20);
  SearchLimits limits;
  if (level < 20) {
    limits.max_depth = 1 + level / 2;
    limits.random_margin = (20 - level) * 10;
  }
  return limits;
}

}  // namespace tables
