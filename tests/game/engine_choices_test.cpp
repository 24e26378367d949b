// What the engine settings screen offers and saves, and the engines found
// installed on this machine.
#include <gtest/gtest.h>
#include <unistd.h>

#ifndef _WIN32
#include <boost/process.hpp>
#endif
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/opponent/builtin_levels.h"
#include "game/opponent/engine_choices.h"
#include "game/opponent/installed_engines.h"
#include "game/shell/settings_file.h"
#include "engine_record_print.h"

namespace game {
// GoogleTest finds PrintTo through the namespace of its argument's type, so this has to stand in
// `game` beside ChoiceRows and not in the unnamed namespace below. A failed comparison in
// RowsTheListsOpenOn then names both rows.
void PrintTo(const ChoiceRows& r, std::ostream* os) { *os << "skill row " << r.skill << ", depth row " << r.depth; }
}  // namespace game

using namespace game;
namespace fs = std::filesystem;

namespace {

// A skill's row is its index here: "not set" is row 0, "30" row 3 and "100" row 10. The row
// numbers expected in RowsTheListsOpenOn follow from this order.
const std::vector<std::string> ELEVEN_SKILLS = {"not set", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};

// Counts up to and including `deepest`, so depth d stands in row d - 1: one_to(19) ends with "19"
// in row 18. Below 1 the list is empty.
std::vector<std::string> one_to(int deepest) {
  std::vector<std::string> depths;
  for (int d = 1; d <= deepest; ++d) depths.push_back(std::to_string(d));
  return depths;
}

TEST(EngineChoices, TheBuiltInSearchOffersLessThanAnAddedEngine) {
  EXPECT_EQ(skill_choices("standard"),
            (std::vector<std::string>{"not set", "Level 1.", "Level 2.", "Level 3.", "Level 4.", "Level 5.", "Level 6.",
                                      "Level 7.", "Level 8."}));
  EXPECT_EQ(depth_choices("standard"), (std::vector<std::string>{"1", "2"}));
  // Only the exact name "standard" gets the short lists. A capital letter, a trailing space or an
  // empty name all count as an added engine.
  for (const char* added : {"Stockfish", "Standard", "standard ", ""}) {
    EXPECT_EQ(skill_choices(added), ELEVEN_SKILLS) << added;
    EXPECT_EQ(depth_choices(added), one_to(19)) << added;
  }
  // Every pair the lists offer makes a record the settings file keeps.
  for (const char* name : {"standard", "Stockfish"})
    for (const auto& skill : skill_choices(name))
      for (const auto& depth : depth_choices(name)) {
        // The path has to fit the name: the built-in search is recorded without a program, while
        // an added engine with an empty path is refused, as "a record without a program" shows
        // further down.
        const std::string path = std::string(name) == "standard" ? "" : "/usr/games/stockfish";
        EXPECT_TRUE(engine_record_offered({name, skill, std::stoi(depth), path}))
            << name << " " << skill << " " << depth;
      }
}

// A level counts only when the text matches an offered one in full: "Level 8." gives 8, but "Level
// 9." is out of range and "Level 3" lacks its full stop, so both give 0. Since "not set" gives 0
// as well, a result of 0 does not tell an unknown skill from an unset one.
TEST(EngineChoices, TheBuiltInSkillsNameItsLevels) {
  struct Case {
    const char* skill;
    int level;
  } cases[] = {{"not set", 0},  {"Level 1.", 1}, {"Level 8.", 8}, {"Level 9.", 0},
               {"Level 0.", 0}, {"Level 3", 0},  {"10", 0},       {"", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(builtin_level(c.skill), c.level) << c.skill;
    const tables::Strength strength = builtin_strength({"standard", c.skill, 1, ""});
    EXPECT_EQ(strength.level, c.level) << c.skill;
    // Only the level follows the skill. The setting is the same for each case, even where the text
    // names no level.
    EXPECT_EQ(strength.setting, 1) << c.skill;
  }
}

// The two rows are looked up apart from each other, and a value its list lacks falls back to row 0
// without disturbing the other: skill "35" with depth 4 gives {0, 3}, and skill "30" with depth 0
// gives {3, 0}. When the selected name is not the current engine's, both rows are 0 whatever the
// current record holds.
TEST(EngineChoices, RowsTheListsOpenOn) {
  const EngineRecord fairy{"fairy", "30", 7, "/usr/games/fairy-stockfish"};
  struct Case {
    const char* what;
    std::string selected;
    EngineRecord current;
    ChoiceRows rows;
  } cases[] = {
      {"the current engine's skill and depth", "fairy", fairy, {3, 6}},
      {"the deepest and the strongest", "fairy", {"fairy", "100", 19, "/e"}, {10, 18}},
      {"not set, depth 1", "fairy", {"fairy", "not set", 1, "/e"}, {0, 0}},
      {"another engine opens on row 0", "Stockfish", fairy, {0, 0}},
      {"the built-in search at depth 2", "standard", builtin_engine(), {0, 1}},
      {"the built-in search at depth 1", "standard", {"standard", "not set", 1, ""}, {0, 0}},
      {"the built-in search when another is current", "standard", fairy, {0, 0}},
      {"a depth the list does not hold", "standard", {"standard", "not set", 7, ""}, {0, 0}},
      {"the built-in search at a level", "standard", {"standard", "Level 5.", 1, ""}, {5, 0}},
      {"a depth below the list", "fairy", {"fairy", "30", 0, "/e"}, {3, 0}},
      {"a skill the list does not hold", "fairy", {"fairy", "35", 4, "/e"}, {0, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(choice_rows(c.selected, c.current), c.rows) << c.what;
}

// The lookup goes by name alone and takes the first match, so the "twin" at /c can't be reached
// this way. Row 0 is also the answer for an unknown name and for an empty list, so a caller can't
// take it as proof that a record was found, or even that row 0 exists.
TEST(EngineChoices, TheCurrentEnginesRow) {
  const std::vector<EngineRecord> engines = {
      builtin_engine(), {"twin", "not set", 2, "/a"}, {"other", "not set", 2, "/b"}, {"twin", "not set", 2, "/c"}};
  EXPECT_EQ(current_engine_row(engines, "standard"), 0);
  EXPECT_EQ(current_engine_row(engines, "other"), 2);
  EXPECT_EQ(current_engine_row(engines, "twin"), 1);  // the first of two
  EXPECT_EQ(current_engine_row(engines, "gone"), 0);
  EXPECT_EQ(current_engine_row({}, "standard"), 0);
}

TEST(EngineChoices, AnAddedEngineNeedsAFileAndAName) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("velkaro-choices-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The unnamed stream closes at the end of this statement, so the file is on disk before the
  // checks. It is never given execute permission: being a file is enough here, unlike in the
  // search for installed engines below.
  std::ofstream(dir / "engine") << "#!/bin/sh\n";
  EXPECT_TRUE(engine_program_exists((dir / "engine").string()));
  EXPECT_FALSE(engine_program_exists((dir / "missing").string()));
  EXPECT_FALSE(engine_program_exists(dir.string()));  // a folder
  EXPECT_FALSE(engine_program_exists(""));
  fs::remove_all(dir);

  // Blank means nothing but white space, tabs and newlines included. Spaces around a real name do
  // no harm, and a letter outside ASCII counts as a name.
  for (const char* blank : {"", " ", "\t", "  \n"}) EXPECT_FALSE(engine_name_given(blank)) << '"' << blank << '"';
  for (const char* name : {"x", " Deep Thought 2 ", "ü"}) EXPECT_TRUE(engine_name_given(name)) << name;
  EXPECT_EQ(added_engine("Deep", "/opt/deep"), (EngineRecord{"Deep", "not set", 2, "/opt/deep"}));
}

// The shown row picks the record, whose name must agree with the shown one. Skill and depth come
// from the shown texts and must be among the choices for that name. If any part fails, the current
// engine is returned unchanged, so leaving the screen can't save half a choice.
TEST(EngineChoices, WhatLeavingTheScreenSaves) {
  const EngineRecord current{"fairy", "30", 7, "/usr/games/fairy-stockfish"};
  // The last two records test how name and path work together. Row 3 is called "standard" but has
  // a program: the name decides, and the saved record has an empty path. Row 4 has neither that
  // name nor a program, so it can't be chosen at all.
  const std::vector<EngineRecord> engines = {builtin_engine(),
                                             {"Stockfish", "not set", 2, "/usr/games/stockfish"},
                                             current,
                                             {"standard", "not set", 2, "/opt/named-standard"},
                                             {"no program", "not set", 2, ""}};
  struct Case {
    const char* what;
    // The order is engine row, engine name, skill, depth. The texts are as the lists show them,
    // and std::nullopt stands for a list with no row to read. The depth must be a number from end
    // to end: "12" becomes 12, while "3 " is refused, and "99999999999", too large for a 32-bit
    // int, has to be refused without an exception escaping.
    ShownChoice shown;
    EngineRecord saved;
  } cases[] = {
      {"an added engine's rows", {1, "Stockfish", "50", "12"}, {"Stockfish", "50", 12, "/usr/games/stockfish"}},
      {"not set, depth 1", {1, "Stockfish", "not set", "1"}, {"Stockfish", "not set", 1, "/usr/games/stockfish"}},
      {"the deepest", {2, "fairy", "100", "19"}, {"fairy", "100", 19, "/usr/games/fairy-stockfish"}},
      {"the built-in search", {0, "standard", "not set", "1"}, {"standard", "not set", 1, ""}},
      {"the built-in search at a level", {0, "standard", "Level 8.", "2"}, {"standard", "Level 8.", 2, ""}},
      {"a program added as standard at a level", {3, "standard", "Level 2.", "2"}, {"standard", "Level 2.", 2, ""}},
      {"a program added as standard is the built-in search", {3, "standard", "not set", "2"}, builtin_engine()},
      // Rows that make no offered record keep the current one.
      {"no engine row", {-1, std::nullopt, "50", "3"}, current},
      {"no skill row", {1, "Stockfish", std::nullopt, "3"}, current},
      {"no depth row", {1, "Stockfish", "50", std::nullopt}, current},
      {"a row past the records", {5, "Stockfish", "50", "3"}, current},
      {"a name that is not the record's", {1, "Fairy", "50", "3"}, current},
      {"a depth that is no number", {1, "Stockfish", "50", "deep"}, current},
      {"a depth with more after it", {1, "Stockfish", "50", "3 "}, current},
      {"a depth too large for a number", {1, "Stockfish", "50", "99999999999"}, current},
      {"a depth not offered", {1, "Stockfish", "50", "20"}, current},
      {"the built-in search deeper than 2", {0, "standard", "not set", "3"}, current},
      {"a skill not offered", {1, "Stockfish", "55", "3"}, current},
      {"an added engine's skill for the built-in search", {0, "standard", "50", "2"}, current},
      {"a level for an added engine", {1, "Stockfish", "Level 3.", "3"}, current},
      {"a record without a program", {4, "no program", "50", "3"}, current},
  };
  for (const Case& c : cases) {
    const EngineRecord saved = chosen_engine(engines, c.shown, current);
    EXPECT_EQ(saved, c.saved) << c.what;
    // This holds for the fallback too, because `current` is itself an offered record: "30" and 7
    // are both in an added engine's lists, and it has a path.
    EXPECT_TRUE(engine_record_offered(saved)) << c.what;
  }
}

// Programs found as Linux finds them: on PATH (":" between folders), executable.
#ifndef _WIN32
struct InstalledEngines : testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velkaro-installed-" + std::to_string(::getpid()));
    // A run that was killed may have left a folder under the same process id. Its old programs
    // would be found as if this test had made them.
    fs::remove_all(dir);
    for (const char* folder : {"first", "second", "games"}) fs::create_directories(dir / folder);
  }
  void TearDown() override { fs::remove_all(dir); }
  // `file` is relative to `dir`, and its folder must exist already, as the three made in SetUp do.
  // The full path comes back, ready to compare with a found record.
  fs::path program(const fs::path& file, bool executable = true) {
    std::ofstream(dir / file) << "#!/bin/sh\n";
    // The permissions are replaced, not added to, so the result does not depend on the umask of
    // whoever runs the tests.
    fs::permissions(dir / file, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    return dir / file;
  }
};

// The results are ordered by engine, not by where they were found: Stockfish comes first though it
// is only in the games folder. For each engine PATH goes before the extra folders, so the fairy in
// "second" wins over the one in "games".
TEST_F(InstalledEngines, FirstExecutableOnPathThenTheGamesFolder) {
  program("first/fairy-stockfish", false);  // not executable: passed over
  const fs::path second_fairy = program("second/fairy-stockfish");
  const fs::path games_stockfish = program("games/stockfish");
  program("games/fairy-stockfish");
  // Folders usually carry execute permission as well, so a check of permissions alone would take
  // this one for the program.
  fs::create_directories(dir / "first" / "stockfish");  // a folder of that name
  // Between the two real folders stand an empty entry ("::") and a relative one. Both must be
  // skipped without ending the search, or "second" would not be reached.
  const std::string path = (dir / "first").string() + "::relative:" + (dir / "second").string();
  EXPECT_EQ(find_installed_engines(path, {dir / "games"}),
            (std::vector<EngineRecord>{{"Stockfish", "not set", 2, games_stockfish.string()},
                                       {"Fairy-Stockfish", "not set", 2, second_fairy.string()}}));
  EXPECT_TRUE(find_installed_engines("", {dir / "nowhere"}).empty());
}

TEST_F(InstalledEngines, RelativePathEntriesAreNotSearched) {
  program("first/stockfish");
  const fs::path was = fs::current_path();
  // From here "first" names a real folder with an executable stockfish in it, so an empty result
  // shows that the entry was skipped and not merely missing.
  fs::current_path(dir);
  const auto found = find_installed_engines("first::.:", {});
  // The working directory belongs to the whole process. It is put back before the check and before
  // TearDown removes the folder it pointed to.
  fs::current_path(was);
  EXPECT_TRUE(found.empty());
}

TEST_F(InstalledEngines, OfferedOnceBesideWhatIsThere) {
  const EngineRecord stockfish{"Stockfish", "not set", 2, "/usr/games/stockfish"};
  const EngineRecord fairy{"Fairy-Stockfish", "not set", 2, "/usr/games/fairy-stockfish"};
  struct Case {
    const char* what;
    std::vector<EngineRecord> offered, after;
  } cases[] = {
      {"both added after the built-in search", {builtin_engine()}, {builtin_engine(), stockfish, fairy}},
      {"a restored record of the same program",
       {builtin_engine(), {"fairy", "30", 7, "/usr/games/fairy-stockfish"}},
       {builtin_engine(), {"fairy", "30", 7, "/usr/games/fairy-stockfish"}, stockfish}},
      {"a restored record of the same name",
       {builtin_engine(), {"Stockfish", "40", 3, "/opt/sf"}},
       {builtin_engine(), {"Stockfish", "40", 3, "/opt/sf"}, fairy}},
      {"both there already", {builtin_engine(), stockfish, fairy}, {builtin_engine(), stockfish, fairy}},
  };
  for (Case& c : cases) {
    // The list is changed in place. An engine is appended only if no record there has its name or
    // its path, and restored records keep their place, skill and depth: "fairy" at
    // /usr/games/fairy-stockfish keeps Fairy-Stockfish out by path, "Stockfish" at /opt/sf keeps
    // Stockfish out by name.
    offer_engines(c.offered, {stockfish, fairy});
    EXPECT_EQ(c.offered, c.after) << c.what;
  }
}

// Debian's engines as this machine has them installed: found in /usr/games
// with PATH not naming it, and each a working UCI engine.
TEST_F(InstalledEngines, DebiansEnginesAreFoundAndAnswer) {
  const auto found = find_installed_engines("/usr/bin:/bin", engine_folders());
  EXPECT_EQ(found, (std::vector<EngineRecord>{{"Stockfish", "not set", 2, "/usr/games/stockfish"},
                                              {"Fairy-Stockfish", "not set", 2, "/usr/games/fairy-stockfish"}}));
  namespace bp = boost::process;
  for (const EngineRecord& engine : found) {
    bp::opstream in;
    bp::ipstream out;
    bp::child child(engine.path, bp::std_in<in, bp::std_out> out, bp::std_err > bp::null);
    in << "uci" << std::endl << "quit" << std::endl;
    bool answered = false;
    // Reading stops at "uciok" or when the output ends. As "quit" was sent along with "uci", an
    // engine that never answers but does quit ends the loop too, and the wait below can return.
    for (std::string line; !answered && std::getline(out, line);) answered = line == "uciok";
    child.wait();
    EXPECT_TRUE(answered) << engine.path;
    EXPECT_TRUE(engine_record_offered(engine)) << engine.path;
  }
}

#endif

}  // namespace
