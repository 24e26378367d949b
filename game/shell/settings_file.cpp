/*
 * Stores the current engine record as JSON and brings it back. Reading checks the shape, then the
 * depth range, then whether the settings screen could have made the record; any failure gives
 * nothing instead of an exception. restore_engine then puts an accepted record into the shared
 * state g.
 */
#include "game/shell/settings_file.h"

#include <cstdint>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/shell/atomic_file.h"

namespace game {

namespace fs = std::filesystem;

bool write_settings(const fs::path& file, const EngineRecord& engine) {
  std::string bytes;
  try {
    const nlohmann::json doc = {{"engine", {engine.name, engine.skill, engine.depth, engine.path}}};
    bytes = doc.dump() + '\n';  // throws on text that is not UTF-8
  } catch (const std::exception&) {
    return false;
  }
  return write_file_atomically(file, bytes);
}

std::optional<EngineRecord> read_settings(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  try {
    const nlohmann::json doc = nlohmann::json::parse(in);
    // The key is looked for first because indexing a constant JSON object with a missing key is
    // undefined.
    if (!doc.is_object() || !doc.contains("engine")) return std::nullopt;
    const nlohmann::json& e = doc["engine"];
    if (!e.is_array() || e.size() != 4 || !e[0].is_string() || !e[1].is_string() || !e[2].is_number_integer() ||
        !e[3].is_string())
      return std::nullopt;
    // Whole numbers only (a float such as 1e300 was turned away above), and
    // read at full width before the range is checked.
    const std::int64_t depth = e[2].get<std::int64_t>();
    // Checked before the cast to int, which would typically turn 4294967298 into 2 and let it
    // through.
    if (depth < 1 || depth > 19) return std::nullopt;
    EngineRecord r{e[0].get<std::string>(), e[1].get<std::string>(), static_cast<int>(depth), e[3].get<std::string>()};
    if (!engine_record_offered(r)) return std::nullopt;
    return r;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool engine_record_offered(const EngineRecord& engine) {
  if (engine.name.empty()) return false;
  if (engine.name == "standard")
    return engine.skill == "not set" && (engine.depth == 1 || engine.depth == 2) && engine.path.empty();
  bool skill_offered = engine.skill == "not set";
  // Compares texts, not numbers, so "15" and "010" both fail.
  for (int level = 10; level <= 100; level += 10) skill_offered = skill_offered || engine.skill == std::to_string(level);
  return skill_offered && engine.depth >= 1 && engine.depth <= 19 && !engine.path.empty();
}

void restore_engine(const EngineRecord& engine) {
  // Set before the search, so the restored skill and depth apply even when the name is already
  // listed.
  g.chessengine = engine;
  for (const auto& known : g.chessengines)
    if (known.name == engine.name) return;
  // The list entry gets skill "not set" and depth 2; the restored values stay in g.chessengine
  // only.
  g.chessengines.push_back({engine.name, "not set", 2, engine.path});
}

}  // namespace game
