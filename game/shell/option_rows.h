// The rows of the options screen as plain logic: each option with the labels
// of its values, which one is current, and what choosing one does. The
// choice options come from their table (choice_options); options whose
// values are not a fixed table (speech rate, voice) add rows of their own
// through extra_option_rows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/shell/options.h"

namespace game {

struct OptionRow {
  std::string label;  // "How moves are spoken"
  std::function<std::vector<std::string>(const GameOptions&)> values;
  std::function<int(const GameOptions&)> current;  // the index of the current value in values()
  // Sets the value of that index (and does whatever a change brings with it).
  std::function<void(GameOptions&, int)> choose;
  // A row whose value the player types (its one value is the text): takes
  // the text typed; false, with the reason in *why, when it is refused.
  // Empty for a row of choices.
  std::function<bool(GameOptions&, const std::string&, std::string* why)> type{};
};

// Every row of the screen: the choice options in their table's order, the
// player's name, then the extra rows.
std::vector<OptionRow> option_rows();

// Rows after the choice options, each with its own values (extra_option_rows.cpp).
std::vector<OptionRow> extra_option_rows();

// The row as the list shows it: "How moves are spoken: the game's own sentences".
std::string option_row_text(const OptionRow& row, const GameOptions& options);

}  // namespace game
