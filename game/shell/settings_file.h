// The settings file: a JSON object whose entry "engine" holds the current
// engine record as [name, skill, depth, path], and "options" the player's
// options by name ({"self_voicing": "automatic"}). Entries the game does not
// know, in the object or in its options, are written back as they were read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/options.h"
#include "game/shell/state.h"

namespace game {

// What the settings file holds, as start-up takes it.
struct SavedSettings {
  // Nothing when missing, damaged, or not a record the engine settings
  // screen can make (see engine_record_offered): start-up keeps the built-in one.
  std::optional<EngineRecord> engine;
  // Each option missing or of a value the game does not know is at its default.
  GameOptions options;
  // The file's JSON object as read, empty for none: the next write keeps
  // what the game does not know from it.
  std::string document;
};

SavedSettings read_settings_text(std::string_view bytes);
SavedSettings read_settings_file(const std::filesystem::path& file);

// Writes the file whole, through a temporary file beside it that is then
// renamed over it, so the file is never left half-written. False, with no
// file left behind, when anything fails (for example a missing folder).
// `kept` is a document read before (SavedSettings::document), whose other
// entries are written again.
bool write_settings(const std::filesystem::path& file, const EngineRecord& engine, const GameOptions& options = {},
                    const std::string& kept = {});

// The file's bytes as write_settings writes them; nothing for text that is
// not UTF-8.
std::optional<std::string> settings_text(const EngineRecord& engine, const GameOptions& options,
                                         const std::string& kept = {});

// Reads the engine record back (read_settings_file's engine).
std::optional<EngineRecord> read_settings(const std::filesystem::path& file);

// Whether the engine settings screen can make this record: a name; for the
// built-in engine "standard" skill "not set" or "Level 1." ... "Level 8.",
// depth 1 or 2 and no path; for
// an added engine skill "not set" or "10", "20" ... "100", depth 1 to 19 and
// the path of its program.
bool engine_record_offered(const EngineRecord& engine);

// Makes a restored record current, adding it to the offered engines when missing.
void restore_engine(const EngineRecord& engine);

}  // namespace game
