#include "game/shell/settings_file.h"

#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

namespace game {

namespace fs = std::filesystem;

bool write_settings(const fs::path& file, const EngineRecord& engine) {
  nlohmann::json doc = {{"engine", {engine.name, engine.skill, engine.depth, engine.path}}};
  std::random_device rd;
  fs::path temp = file;
  temp += ".tmp" + std::to_string(rd() % 1000000);
  try {
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      if (!out) return false;
      out << doc.dump() << '\n';
      out.close();
      if (!out) throw std::runtime_error("write failed");
    }
    fs::rename(temp, file);
    return true;
  } catch (const std::exception&) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return false;
  }
}

std::optional<EngineRecord> read_settings(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  try {
    nlohmann::json doc = nlohmann::json::parse(in);
    const auto& e = doc.at("engine");
    if (!e.is_array() || e.size() != 4) return std::nullopt;
    EngineRecord r{e.at(0).get<std::string>(), e.at(1).get<std::string>(), e.at(2).get<int>(), e.at(3).get<std::string>()};
    if (r.name.empty()) return std::nullopt;
    return r;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void restore_engine(const EngineRecord& engine) {
  g.chessengine = engine;
  for (const auto& known : g.chessengines)
    if (known.name == engine.name) return;
  g.chessengines.push_back({engine.name, "not set", 2, engine.path});
}

}  // namespace game
