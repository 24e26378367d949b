#include "game/opponent/builtin_levels.h"

#include <algorithm>

#include "tables/levels.h"

namespace game {

std::vector<std::string> builtin_skill_choices() {
  std::vector<std::string> skills{"not set"};
  for (int level = 1; level <= tables::LEVEL_COUNT; ++level) skills.push_back("Level " + std::to_string(level) + ".");
  return skills;
}

int builtin_level(const std::string& skill) {
  const std::vector<std::string> skills = builtin_skill_choices();
  const auto found = std::find(skills.begin(), skills.end(), skill);
  // Row 0 is "not set": the rows after it are the levels in order.
  return found == skills.end() ? 0 : int(found - skills.begin());
}

tables::Strength builtin_strength(const EngineRecord& record) { return {record.depth, builtin_level(record.skill)}; }

}  // namespace game
