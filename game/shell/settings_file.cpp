/*
 * Turns the settings file into a SavedSettings and back, treating what it reads as possibly
 * damaged. Reading goes from the file's bytes through one JSON parse to the engine record and the
 * options, each checked separately, and keeps the whole object as text. Writing starts from that
 * kept text and replaces only the entries known here, so the document from reading must be passed
 * back for the others to survive. restore_engine() then puts a record that was read into the
 * shared state g.
 */
#include "game/shell/settings_file.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/opponent/builtin_levels.h"
#include "game/shell/atomic_file.h"

namespace game {

namespace fs = std::filesystem;

namespace {

std::optional<EngineRecord> engine_of(const nlohmann::json& doc) {
  // Tested first because operator[] on a const JSON object must not be given a missing key.
  if (!doc.contains("engine")) return std::nullopt;
  const nlohmann::json& e = doc["engine"];
  if (!e.is_array() || e.size() != 4 || !e[0].is_string() || !e[1].is_string() || !e[2].is_number_integer() ||
      !e[3].is_string())
    return std::nullopt;
  // Whole numbers only (a float such as 1e300 was turned away above), and
  // read at full width before the range is checked.
  const std::int64_t depth = e[2].get<std::int64_t>();
  // Checked before the cast to int: 4294967298 could otherwise be narrowed to 2 and pass as a
  // valid depth.
  if (depth < 1 || depth > 19) return std::nullopt;
  EngineRecord r{e[0].get<std::string>(), e[1].get<std::string>(), static_cast<int>(depth), e[3].get<std::string>()};
  if (!engine_record_offered(r)) return std::nullopt;
  return r;
}

// Each option on its own: a missing, unknown or hostile value leaves that
// option at its default and the others as read.
GameOptions options_of(const nlohmann::json& doc) {
  GameOptions options;
  const auto found = doc.find("options");
  if (found == doc.end() || !found->is_object()) return options;
  // The table of options drives both this loop and write_options(), so the key and value names
  // read here are the ones written there.
  for (const ChoiceOption& option : choice_options()) {
    const auto entry = found->find(option.key);
    if (entry == found->end() || !entry->is_string()) continue;
    if (const std::optional<int> value = choice_value_from_name(option, entry->get_ref<const std::string&>()))
      option.set(options, *value);
  }
  if (const auto rate = found->find("speech_rate"); rate != found->end() && rate->is_number_integer())
    if (const std::int64_t r = rate->get<std::int64_t>(); speech_rate_valid(r)) options.speech_rate = int(r);
  if (const auto voice = found->find("voice"); voice != found->end() && voice->is_string())
    if (voice_name_valid(voice->get_ref<const std::string&>())) options.voice = voice->get<std::string>();
  if (const auto name = found->find("player_name"); name != found->end() && name->is_string())
    if (player_name_valid(name->get_ref<const std::string&>())) options.player_name = name->get<std::string>();
  return options;
}

void write_options(nlohmann::json& entry, const GameOptions& options) {
  // The option's value serves as an index into its `values`, so it must be within that table. Keys
  // not named here stay in `entry` untouched.
  for (const ChoiceOption& option : choice_options()) entry[option.key] = option.values[option.get(options)].name;
  entry["speech_rate"] = options.speech_rate;
  entry["voice"] = options.voice;
  entry["player_name"] = options.player_name;
}

}  // namespace

SavedSettings read_settings_text(std::string_view bytes) {
  SavedSettings read;
  try {
    const nlohmann::json doc = nlohmann::json::parse(bytes);
    if (!doc.is_object()) return read;
    read.engine = engine_of(doc);
    read.options = options_of(doc);
    read.document = doc.dump();
  } catch (const std::exception&) {
    // A fresh object, so a failure part way never returns an engine without its options.
    return SavedSettings{};
  }
  return read;
}

SavedSettings read_settings_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  // An empty file yields an empty string, which the parser rejects, so it ends as defaults like a
  // damaged one.
  bytes << in.rdbuf();
  if (in.bad()) return {};
  return read_settings_text(bytes.str());
}

std::optional<EngineRecord> read_settings(const fs::path& file) { return read_settings_file(file).engine; }

std::optional<std::string> settings_text(const EngineRecord& engine, const GameOptions& options,
                                         const std::string& kept) {
  try {
    nlohmann::json doc = nlohmann::json::object();
    if (!kept.empty()) {
      // With exceptions turned off a broken `kept` gives a discarded value, which is no object,
      // and the document starts empty instead of the save failing.
      nlohmann::json before = nlohmann::json::parse(kept, nullptr, false);
      if (before.is_object()) doc = std::move(before);
    }
    // The mixed strings and number make this list a JSON array, in the order engine_of() reads by
    // position.
    doc["engine"] = {engine.name, engine.skill, engine.depth, engine.path};
    // operator[] creates a missing "options" as null, so this one test handles both a missing
    // entry and one of the wrong type.
    if (!doc["options"].is_object()) doc["options"] = nlohmann::json::object();
    write_options(doc["options"], options);
    return doc.dump() + '\n';  // throws on text that is not UTF-8
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool write_settings(const fs::path& file, const EngineRecord& engine, const GameOptions& options,
                    const std::string& kept) {
  const std::optional<std::string> bytes = settings_text(engine, options, kept);
  // When the text could not be made, the file is not touched and the earlier settings remain.
  return bytes && write_file_atomically(file, *bytes);
}

bool engine_record_offered(const EngineRecord& engine) {
  if (engine.name.empty()) return false;
  if (engine.name == "standard")
    return (engine.skill == "not set" || builtin_level(engine.skill) > 0) && (engine.depth == 1 || engine.depth == 2) &&
           engine.path.empty();
  bool skill_offered = engine.skill == "not set";
  // Compared as text, so only the exact spellings pass: "50" does, "050" and "55" do not.
  for (int level = 10; level <= 100; level += 10)
    skill_offered = skill_offered || engine.skill == std::to_string(level);
  return skill_offered && engine.depth >= 1 && engine.depth <= 19 && !engine.path.empty();
}

void restore_engine(const EngineRecord& engine) {
  g.chessengine = engine;
  // Matched by name alone, so restoring twice adds no second entry. A new entry takes "not set"
  // and depth 2 whatever the record holds: one saved with "50" and depth 7 is current with those
  // values but listed with the plain ones.
  for (const auto& known : g.chessengines)
    if (known.name == engine.name) return;
  g.chessengines.push_back({engine.name, "not set", 2, engine.path});
}

}  // namespace game
