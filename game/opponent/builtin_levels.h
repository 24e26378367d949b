// The built-in engine's skill choices: "not set", where its depth setting
// decides as it always has (1 casual, 2 full strength), and its levels
// "Level 1." to "Level 8." (tables/levels.h), which take the depth's place.
#pragma once

#include <string>
#include <vector>

#include "game/shell/state.h"
#include "tables/strength.h"

namespace game {

// "not set", then "Level 1." ... "Level 8.": the period makes a screen
// reader end the row there rather than run it into the next thing it says.
std::vector<std::string> builtin_skill_choices();

// The level a skill label names; 0 for "not set" or a label not offered.
int builtin_level(const std::string& skill);

// How hard the built-in opponent of this record plays.
tables::Strength builtin_strength(const EngineRecord& record);

}  // namespace game
