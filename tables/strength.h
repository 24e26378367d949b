// How hard the built-in opponent plays: the game's two settings and its
// levels (levels.h), and the UCI program's skill levels, each turned into
// search limits.
#pragma once

#include "tables/search.h"

namespace tables {

// The game offers two settings: 1, a casual opponent a beginner can beat
// (a shallow look, and a random choice among moves of about equal worth), and
// 2, full strength within about a second a move. Other numbers read as 2.
SearchLimits limits_for_setting(int setting);

// What the game asks of its built-in opponent: a level from 1 to 8, or with
// none (0) the setting, as before levels were offered.
struct Strength {
  Strength(int setting = 2, int level = 0) : setting(setting), level(level) {}
  int setting;
  int level;
};
SearchLimits limits_for(const Strength& strength);

// Skill levels 0 to 20 (clamped), as UCI programs offer them: 20 is full
// strength; lower levels look less deep and choose more loosely.
SearchLimits limits_for_skill(int level);

}  // namespace tables
