// The engine process as the game starts it, on this system's own process
// calls, with the real velkaro-engine: spoken to, played against, ended.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "chess/board.h"
#include "game/opponent/uci_engine.h"
#include "game/platform/engine_process.h"

using namespace game;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Reads lines until one starts with `prefix`; nothing if the output ends first.
std::optional<std::string> line_starting(EngineProcess& engine, const std::string& prefix) {
  // Lines that don't match are read and dropped, so a later call can't find them. There is no time
  // limit: an engine that stays silent with its output open blocks the test.
  while (auto line = engine.read_line())
    if (line->rfind(prefix, 0) == 0) return line;
  return std::nullopt;
}

TEST(EngineProcess, TalksLineByLineAndEndsWhenItsInputCloses) {
  std::string error;
  auto engine = EngineProcess::start(VELKARO_ENGINE, &error);
  ASSERT_TRUE(engine) << error;
  EXPECT_TRUE(engine->running());
  EXPECT_GT(engine->pid(), 0);
  ASSERT_TRUE(engine->write_line("uci"));
  EXPECT_TRUE(line_starting(*engine, "uciok"));
  ASSERT_TRUE(engine->write_line("position startpos moves e2e4"));
  ASSERT_TRUE(engine->write_line("go depth 3"));
  auto best = line_starting(*engine, "bestmove ");
  ASSERT_TRUE(best);
  chess::Board board;
  // The board has to follow the position sent to the engine, or the reply would be judged for the
  // wrong side.
  ASSERT_TRUE(board.push(*board.parse_uci("e2e4")));
  // "bestmove " is 9 characters long. In "bestmove e7e5 ponder g1f3" the next space is at 13,
  // which leaves 13 - 9 = 4 characters. With no second space, find gives npos, and the huge count
  // left after subtracting 9 makes substr run to the end.
  auto reply = board.parse_uci(best->substr(9, best->find(' ', 9) - 9));
  EXPECT_TRUE(reply && board.is_legal(*reply)) << *best;
  engine->close_input();
  EXPECT_TRUE(engine->wait_for_exit(30s));
  EXPECT_FALSE(engine->running());
  EXPECT_FALSE(engine->read_line());
  EXPECT_FALSE(engine->write_line("isready"));
}

TEST(EngineProcess, AThinkingEngineIsKilledAndItsOutputEnds) {
  auto engine = EngineProcess::start(VELKARO_ENGINE);
  ASSERT_TRUE(engine);
  ASSERT_TRUE(engine->write_line("go infinite"));
  // An "info" line shows that the search is under way, so the wait below meets a thinking engine
  // and not one still starting.
  ASSERT_TRUE(line_starting(*engine, "info "));
  EXPECT_FALSE(engine->wait_for_exit(200ms));
  engine->terminate();
  // This must stop the test on failure, as reading from an engine still running could block for
  // good.
  ASSERT_FALSE(engine->running());
  EXPECT_FALSE(line_starting(*engine, "bestmove"));  // the output ends rather than waits
  engine->terminate();                               // again: nothing happens
}

TEST(EngineProcess, WhatCannotBeStartedSaysWhy) {
  const fs::path folder = fs::temp_directory_path() / "velkaro-not-engines";
  fs::create_directories(folder);
  const fs::path text = folder / "notes.exe";
  std::ofstream(text) << "not a program\n";
  // Three ways to fail: no such file, a folder, and a file that is no program.
  for (const fs::path& path : {folder / "missing.exe", folder, text}) {
    std::string error;
    EXPECT_FALSE(EngineProcess::start(path.string(), &error)) << path;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(EngineProcess::start("", &error));
  // The path can't be looked for here, since an empty string is found in any text; the message
  // only has to say something.
  EXPECT_FALSE(error.empty());
  fs::remove_all(folder);
}

// The driver the game uses, over those calls: a few moves of a real game, then stopped.
TEST(EngineProcess, TheDriverPlaysAndStops) {
  chess::Board board;
  EngineStart started = UciEngine::start({"velkaro", "not set", 1, VELKARO_ENGINE}, board);
  ASSERT_TRUE(started.engine) << started.why;
  for (int ply = 0; ply < 6; ++ply) {
    started.engine->request_move(board);
    std::optional<EngineAnswer> answer;
    // Each move gets its own 60 seconds, so a stuck engine fails the test instead of hanging it.
    for (auto until = std::chrono::steady_clock::now() + 60s; !answer && std::chrono::steady_clock::now() < until;) {
      answer = started.engine->poll();
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(answer && answer->move) << (answer ? answer->why : "no answer");
    // The engine plays both sides: each answer goes onto the board before the next request, three
    // moves for either colour.
    ASSERT_TRUE(board.push(*answer->move));
  }
  started.engine->stop();
  started.engine->stop();
}

}  // namespace
