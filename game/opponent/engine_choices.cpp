/*
 * Supplies the texts of the engine settings lists and turns the focused rows back into an engine
 * record. The list builders serve both directions: choice_rows looks a stored record up in them to
 * find its rows, and chosen_engine turns the focused texts into a record again. Nothing is kept
 * between calls; the engine list and the current record are passed in each time.
 */
#include "game/opponent/engine_choices.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "game/opponent/builtin_levels.h"
#include "game/shell/settings_file.h"

namespace game {

namespace {

bool is_builtin(const std::string& name) { return name == builtin_engine().name; }

// The whole text as a number, or nothing ("7", not "7a", " 7" or "").
std::optional<int> whole_number(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // An overflowing number sets the error, and a trailing letter leaves stop short of end. A
  // leading minus is read as part of the number, so callers check the range.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::vector<std::string> skill_choices(const std::string& name) {
  if (is_builtin(name)) return builtin_skill_choices();
  std::vector<std::string> skills{"not set"};
  for (int level = 10; level <= 100; level += 10) skills.push_back(std::to_string(level));
  return skills;
}

std::vector<std::string> depth_choices(const std::string& name) {
  const int deepest = is_builtin(name) ? 2 : 19;
  std::vector<std::string> depths;
  for (int depth = 1; depth <= deepest; ++depth) depths.push_back(std::to_string(depth));
  return depths;
}

int current_engine_row(const std::vector<EngineRecord>& engines, const std::string& current_name) {
  auto found = std::find_if(engines.begin(), engines.end(), [&](const auto& e) { return e.name == current_name; });
  return found == engines.end() ? 0 : int(found - engines.begin());
}

ChoiceRows choice_rows(const std::string& name, const EngineRecord& current) {
  if (name != current.name) return {};
  const auto skills = skill_choices(name);
  const auto skill = std::find(skills.begin(), skills.end(), current.skill);
  // The depth texts start at "1", so depth 2 sits on row 1. Depth 0 would give row -1, and depth 3
  // for the built-in search row 2 of a two-row list; both fall back to row 0.
  const int depth_row = current.depth - 1;
  const bool depth_listed = depth_row >= 0 && depth_row < int(depth_choices(name).size());
  return {skill == skills.end() ? 0 : int(skill - skills.begin()), depth_listed ? depth_row : 0};
}

bool engine_program_exists(const std::string& path) {
  // With the error code passed in, a path that cannot be examined counts as no file instead of
  // throwing.
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool engine_name_given(const std::string& name) { return name.find_first_not_of(" \t\r\n") != std::string::npos; }

EngineRecord added_engine(const std::string& name, const std::string& path) { return {name, "not set", 2, path}; }

EngineRecord chosen_engine(const std::vector<EngineRecord>& engines, const ShownChoice& shown,
                           const EngineRecord& current) {
  if (!shown.engine_name || !shown.skill || !shown.depth) return current;
  // The row, not the name, picks the record, since two added programs may share a name. The name
  // is compared afterwards to catch a list that no longer matches the records.
  if (shown.engine_row < 0 || shown.engine_row >= int(engines.size())) return current;
  const EngineRecord& engine = engines[shown.engine_row];
  const std::optional<int> depth = whole_number(*shown.depth);
  if (engine.name != *shown.engine_name || !depth) return current;
  EngineRecord chosen{engine.name, *shown.skill, *depth, engine.path};
  if (is_builtin(chosen.name)) chosen.path.clear();
  return engine_record_offered(chosen) ? chosen : current;
}

}  // namespace game
