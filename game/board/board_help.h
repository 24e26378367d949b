// The help list of a board screen: every command the screen has, with its
// keys, made from the board's command table itself so that the two cannot
// drift apart. Declared without wx so that plain tests can read it.
#pragma once

#include <string>
#include <vector>

namespace game {

struct HelpEntry {
  std::vector<std::string> keys;  // as spoken: "F", "Shift+F", "Ctrl+D", "Question mark"
  std::string does;               // "Read the file."
};

// The entries of a board screen in the command table's order, the keys bound
// outside it last (Enter; Ctrl+D with pockets, Ctrl+C online, Shift+C in
// three-check); commands with more than one key are one entry.
std::vector<HelpEntry> board_help_entries(bool pockets, bool online, bool three_check = false);

// "F: Read the file.", "Question mark, F1: List the commands of this screen."
std::string help_line(const HelpEntry& entry);

}  // namespace game
