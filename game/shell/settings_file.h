// The settings file: a JSON object with one entry, "engine", holding the
// current engine record as [name, skill, depth, path].
#pragma once

#include <filesystem>
#include <optional>

#include "game/shell/state.h"

namespace game {

// Writes the file whole, through a temporary file beside it that is then
// renamed over it, so the file is never left half-written. False, with no
// file left behind, when anything fails (for example a missing folder).
bool write_settings(const std::filesystem::path& file, const EngineRecord& engine);

// Reads the engine record back; nothing when the file is missing or
// damaged, or when the record is not one the engine settings screen can
// make (see engine_record_offered), so that start-up keeps the built-in one.
std::optional<EngineRecord> read_settings(const std::filesystem::path& file);

// Whether the engine settings screen can make this record: a name; for the
// built-in engine "standard" skill "not set", depth 1 or 2 and no path; for
// an added engine skill "not set" or "10", "20" ... "100", depth 1 to 19 and
// the path of its program.
bool engine_record_offered(const EngineRecord& engine);

// Makes a restored record current, adding it to the offered engines when missing.
void restore_engine(const EngineRecord& engine);

}  // namespace game
