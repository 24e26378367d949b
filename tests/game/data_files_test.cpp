// Where the data files are found: beside the program, in the installation
// relative to it, in the configured installation, in the working directory;
// and cues opened from the folder found.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/platform/data_files.h"
#include "game/shell/data_lookup.h"
#include "game/shell/output_log.h"
#include "game/shell/sound.h"
#include "recording.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// A program installed under prefix/ (prefix/bin, prefix/share/velkaro), a
// configured installation elsewhere and a working directory of its own, in a
// fresh temp folder; the test runs in `work` while this lives.
struct DataFolders : testing::Test {
  fs::path root = fs::temp_directory_path() / ("velkaro-data-" + std::to_string(::getpid()));
  fs::path program = root / "prefix" / "bin";
  fs::path relative_share = root / "prefix" / "share" / "velkaro";
  fs::path configured = root / "configured" / "share" / "velkaro";
  fs::path work = root / "work";
  fs::path previous;

  void SetUp() override {
    fs::remove_all(root);
    for (const auto& folder : {program, relative_share, configured, work}) fs::create_directories(folder);
    previous = fs::current_path();
    fs::current_path(work);
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(root);
  }
  static void put_book(const fs::path& folder) { std::ofstream(folder / "human.bin") << ""; }
  static void put_sounds(const fs::path& folder) { fs::create_directories(folder / "sounds"); }
};

TEST_F(DataFolders, TheFirstFolderHoldingTheFileWins) {
  const auto folders = data_folders(program, configured);
  struct Case {
    const char* what;
    std::vector<fs::path> holding;  // the folders given the book and the sound folder
    fs::path found;                 // the folder both are found in
  };
  const Case cases[] = {
      {"everywhere", {program, relative_share, configured, work}, program},
      {"not beside the program", {relative_share, configured, work}, relative_share},
      {"only in the configured installation and here", {configured, work}, configured},
      {"only in the working directory", {work}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& folder : {program, relative_share, configured, work}) {
      fs::remove(folder / "human.bin");
      fs::remove_all(folder / "sounds");
    }
    for (const auto& folder : c.holding) {
      put_book(folder);
      put_sounds(folder);
    }
    EXPECT_EQ(first_holding("human.bin", folders), (c.found / "human.bin").lexically_normal());
    EXPECT_EQ(first_holding("sounds", folders), (c.found / "sounds").lexically_normal());
  }
}

TEST_F(DataFolders, EachFileIsLookedForOnItsOwn) {
  put_sounds(program);
  put_book(configured);
  const auto folders = data_folders(program, configured);
  EXPECT_EQ(first_holding("sounds", folders), program / "sounds");
  EXPECT_EQ(first_holding("human.bin", folders), configured / "human.bin");
}

TEST_F(DataFolders, FoundNowhereIsTheNameAlone) {
  const fs::path found = first_holding("human.bin", data_folders(program, configured));
  EXPECT_EQ(found, fs::path("human.bin"));  // the error then names the file the player knows
}

TEST_F(DataFolders, UnknownFoldersAreLeftOutAndNoneTwice) {
  EXPECT_EQ(data_folders("", ""), std::vector<fs::path>{fs::path()});
  EXPECT_EQ(data_folders("", configured), (std::vector<fs::path>{configured, fs::path()}));
  // An installation configured where the program was installed is looked in once.
  EXPECT_EQ(data_folders(program, root / "prefix/share/velkaro/"),
            (std::vector<fs::path>{program, relative_share, fs::path()}));
}

// The real program's folder is that of this test's executable, not the
// working directory, and the build puts the data files there.
TEST_F(DataFolders, ThisProgramsFolderHoldsTheBuildsDataFiles) {
  const fs::path beside = program_folder();
  EXPECT_TRUE(fs::exists(beside / "game_core_tests") || fs::exists(beside / "game_core_tests.exe")) << beside;
  EXPECT_EQ(find_data_file("human.bin"), beside / "human.bin");
  EXPECT_EQ(find_data_file("sounds"), beside / "sounds");
}

// Cues come from the folder set, and the sound log names them as
// "sounds/NAME" wherever that folder is.
TEST_F(DataFolders, CuesOpenFromTheFolderFound) {
  game_test::RecordingPlatform platform;
  set_sound_folder(relative_share / "sounds");
  play("tap.ogg");
  set_sound_folder("sounds");
  EXPECT_EQ(platform.audio->events.front(), "open " + (relative_share / "sounds/tap.ogg").generic_string() + " 0");

  const fs::path log = work / "sounds.log";
  auto logged = log_sound_to_file(std::make_unique<game_test::RecordingAudio>(), log.string());
  logged->open((relative_share / "sounds" / "tap.ogg").string(), 3);
  std::ifstream in(log);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "sounds/tap.ogg 3");
}

}  // namespace
