/*
 * Turns the option table and the player's name into rows of small functions, which take the
 * options as an argument and so keep no copy of a value that could go stale.
 */
#include "game/shell/option_rows.h"

namespace game {

std::vector<OptionRow> option_rows() {
  std::vector<OptionRow> rows;
  for (const ChoiceOption& option : choice_options()) {
    const ChoiceOption* o = &option;  // the table lives as long as the program
    rows.push_back({o->label,
                    [o](const GameOptions&) {
                      std::vector<std::string> labels;
                      for (const OptionValue& value : o->values) labels.push_back(value.label);
                      return labels;
                    },
                    [o](const GameOptions& options) { return o->get(options); },
                    [o](GameOptions& options, int index) {
                      // An index outside the values is dropped here, since the setter itself casts
                      // whatever it gets.
                      if (index >= 0 && index < int(o->values.size())) o->set(options, index);
                    }});
  }
  // Choosing does nothing in this row; its last function, empty in the rows above, is what marks
  // it as typed.
  rows.push_back({"Your name", [](const GameOptions& options) { return std::vector<std::string>{options.player_name}; },
                  [](const GameOptions&) { return 0; }, [](GameOptions&, int) {},
                  [](GameOptions& options, const std::string& typed, std::string* why) {
                    // A refused name leaves the stored one alone.
                    const std::optional<std::string> name = player_name_typed(typed, why);
                    if (name) options.player_name = *name;
                    return name.has_value();
                  }});
  for (OptionRow& row : extra_option_rows()) rows.push_back(std::move(row));
  return rows;
}

std::string option_row_text(const OptionRow& row, const GameOptions& options) {
  const std::vector<std::string> values = row.values(options);
  const int current = row.current(options);
  // A current value outside the list shows the label alone; index 1 of the text sizes gives "Text
  // size: large".
  if (current < 0 || current >= int(values.size())) return row.label;
  return row.label + ": " + values[std::size_t(current)];
}

}  // namespace game
