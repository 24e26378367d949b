// What the engine settings screen offers and the records it makes, kept
// apart from the window (game/opponent/engine_settings.cpp) so that it can be
// checked without a display.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/shell/state.h"

namespace game {

// The skill levels offered for the engine named `name`: "not set" and
// "Level 1." ... "Level 8." for the built-in search ("standard", also when an
// added program took that name), otherwise "not set", "10", "20" ... "100".
std::vector<std::string> skill_choices(const std::string& name);
// The search depths offered: "1", "2" for the built-in search, otherwise
// "1" ... "19".
std::vector<std::string> depth_choices(const std::string& name);

// The engine list's row for the current engine: the first record with its
// name; row 0 when no record has it.
int current_engine_row(const std::vector<EngineRecord>& engines, const std::string& current_name);

// The rows the skill and depth lists open on once the engine `name` is
// selected: the current record's skill and depth when it is the current
// engine (row 0 for one the lists do not hold), row 0 for any other engine.
struct ChoiceRows {
  int skill = 0;
  int depth = 0;
  bool operator==(const ChoiceRows&) const = default;
};
ChoiceRows choice_rows(const std::string& name, const EngineRecord& current);

// Whether the chosen file can be an engine program: an existing file, not a
// folder. The file dialog asks for an existing file; this also covers one
// that went away meanwhile.
bool engine_program_exists(const std::string& path);
// Whether a typed engine name can be used: blank names read as nothing to a
// screen reader, so they count as no answer.
bool engine_name_given(const std::string& name);
// The record of a program just added under `name`: skill not set, depth 2.
EngineRecord added_engine(const std::string& name, const std::string& path);

// The texts on the focused rows of the three lists when the screen is left;
// nothing for a list without a focused row.
struct ShownChoice {
  int engine_row = -1;
  std::optional<std::string> engine_name, skill, depth;
};
// The record the screen saves: the engine of the focused row (its program
// from `engines` at that row) with the focused skill and depth. A row named
// "standard" is the built-in search, saved without a program. The result is
// always a record engine_record_offered accepts: when a list has no focused
// row, the engine row and `engines` disagree, or the rows make no offered
// record, the current record is kept unchanged.
EngineRecord chosen_engine(const std::vector<EngineRecord>& engines, const ShownChoice& shown,
                           const EngineRecord& current);

}  // namespace game
