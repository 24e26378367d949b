// The README's key table of the board and the board's help list name the
// same keys: a key added to the command table without a line in the README,
// or a README line for a key the board does not have, fails here. No
// display: the help list is read as plain data.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/board/board_help.h"

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The first cells of the key table ("| Key | Does |") under "## Playing",
// each split at its commas.
std::set<std::string> readme_keys(const std::string& readme) {
  std::istringstream lines(readme);
  std::string line;
  bool in_section = false, in_table = false;
  std::set<std::string> keys;
  while (std::getline(lines, line)) {
    if (line.rfind("## ", 0) == 0) {
      if (in_section) break;
      in_section = line == "## Playing";
      continue;
    }
    if (!in_section) continue;
    if (line == "| Key | Does |") {
      in_table = true;
      continue;
    }
    if (!in_table) continue;
    if (line.rfind("|", 0) != 0) break;  // the table ends
    if (line.rfind("|---", 0) == 0) continue;
    std::istringstream names(line.substr(1, line.find('|', 1) - 1));
    std::string name;
    while (std::getline(names, name, ',')) keys.insert(trimmed(name));
  }
  return keys;
}

// Every key of every board screen: offline and online, with pockets or
// without, in three-check or not.
std::set<std::string> help_keys() {
  std::set<std::string> keys;
  for (bool pockets : {false, true})
    for (bool online : {false, true})
      for (bool three_check : {false, true})
        for (const game::HelpEntry& entry : game::board_help_entries(pockets, online, three_check))
          keys.insert(entry.keys.begin(), entry.keys.end());
  return keys;
}

std::set<std::string> missing_from(const std::set<std::string>& from, const std::set<std::string>& keys) {
  std::set<std::string> out;
  for (const std::string& key : keys)
    if (!from.count(key)) out.insert(key);
  return out;
}

TEST(ReadmeKeys, TheKeyTableAndTheHelpListAgree) {
  std::ifstream file(VELKARO_SOURCE_DIR "/README.md");
  ASSERT_TRUE(file);
  std::stringstream text;
  text << file.rdbuf();
  const std::set<std::string> readme = readme_keys(text.str());
  const std::set<std::string> help = help_keys();
  ASSERT_FALSE(readme.empty()) << "no key table under ## Playing";
  EXPECT_EQ(missing_from(readme, help), std::set<std::string>{}) << "keys of the board the README does not list";
  EXPECT_EQ(missing_from(help, readme), std::set<std::string>{}) << "keys in the README the board does not have";
}

TEST(ReadmeKeys, EachScreenListsOnlyTheKeysThatWorkThere) {
  const auto keys_of = [](bool pockets, bool online) {
    std::set<std::string> keys;
    for (const game::HelpEntry& entry : game::board_help_entries(pockets, online)) {
      EXPECT_FALSE(entry.does.empty()) << entry.keys.front();
      EXPECT_EQ(entry.does.back(), '.') << entry.does;
      keys.insert(entry.keys.begin(), entry.keys.end());
    }
    return keys;
  };
  const std::set<std::string> plain = keys_of(false, false);
  EXPECT_FALSE(plain.count("Ctrl+D"));
  EXPECT_FALSE(plain.count("Ctrl+C"));
  for (const char* key : {"Up", "Enter", "F", "Shift+F", "Question mark", "F1"}) EXPECT_TRUE(plain.count(key)) << key;
  EXPECT_TRUE(keys_of(true, false).count("Ctrl+D"));
  EXPECT_FALSE(keys_of(true, false).count("Ctrl+C"));
  EXPECT_TRUE(keys_of(false, true).count("Ctrl+C"));
  EXPECT_FALSE(plain.count("Shift+C"));
  EXPECT_TRUE(game::board_help_entries(false, false, true).size() == game::board_help_entries(false, false).size() + 1);
  // One line for the two keys of the help.
  const auto entries = game::board_help_entries(false, false);
  const auto help = std::find_if(entries.begin(), entries.end(),
                                 [](const game::HelpEntry& e) { return e.keys.front() == "Question mark"; });
  ASSERT_NE(help, entries.end());
  EXPECT_EQ(game::help_line(*help), "Question mark, F1: List the commands of this screen.");
}

}  // namespace
