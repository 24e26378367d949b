// The UCI engine driver with real processes: whole games by Stockfish,
// Fairy-Stockfish and velkaro-engine against random moves, and scripted
// engines that fail in every way the driver must survive.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <thread>

#include "chess/uci.h"
#include "game/board/announcements.h"
#include "game/opponent/uci_engine.h"
#include "game/platform/engine_output_lines.h"
#include "game/platform/engine_process.h"
#include "game/shell/variants.h"

using namespace game;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const char* const STOCKFISH = "/usr/games/stockfish";
const char* const FAIRY_STOCKFISH = "/usr/games/fairy-stockfish";

// The answer to the latest request, waited for up to a generous limit: the
// machine may be busy with other tests.
std::optional<EngineAnswer> answer_within(UciEngine& engine, std::chrono::seconds limit = 60s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (auto answer = engine.poll()) return answer;
    std::this_thread::sleep_for(5ms);
  }
  return std::nullopt;
}

// The process is gone and reaped: no process has its number any more.
bool reaped(int pid) { return pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH; }

// A process that is not ours to reap has ended: gone, or a zombie left to init.
bool ended_within(int pid, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (reaped(pid)) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, name, state;
    if (stat >> pid_field >> name >> state && state == "Z") return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(10ms);
  }
}

// No child of the test has exited without being reaped.
bool no_zombie_children() { return ::waitpid(-1, nullptr, WNOHANG) <= 0; }

std::string describe(const EngineAnswer& a) {
  return a.move ? "move " + a.why : std::string(failure_sentence(a.failure)) + " (" + a.why + ")";
}

// ---- whole games against random moves

struct GameCase {
  const char* engine;
  const char* tag;
  const char* skill;
  int depth;
  bool playable = true;  // false: the engine does not offer the variant
};

void PrintTo(const GameCase& c, std::ostream* os) { *os << c.engine << " in " << c.tag; }

std::string game_case_name(const testing::TestParamInfo<GameCase>& info) {
  std::string name = fs::path(info.param.engine).filename().string() + "_" + info.param.tag;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class WholeGame : public testing::TestWithParam<GameCase> {};

TEST_P(WholeGame, EveryEngineMoveIsLegalAndPlayed) {
  const GameCase& c = GetParam();
  ASSERT_TRUE(fs::exists(c.engine)) << c.engine << " is missing: scripts/install-deps.sh test installs it";
  chess::Board board = *board_for_tag(c.tag);
  EngineStart started = UciEngine::start({"engine", c.skill, c.depth, c.engine}, board);
  if (!c.playable) {
    EXPECT_FALSE(started.engine);
    EXPECT_EQ(started.failure, EngineFailure::CannotPlayVariant) << started.why;
    EXPECT_TRUE(reaped(started.pid));
    return;
  }
  ASSERT_TRUE(started.engine) << failure_sentence(started.failure) << " " << started.why;
  UciEngine& engine = *started.engine;
  const unsigned seed = static_cast<unsigned>(std::hash<std::string>{}(game_case_name({GetParam(), 0})));
  std::mt19937 random(seed);
  const chess::Color engine_side = seed % 2 ? chess::WHITE : chess::BLACK;
  int engine_moves = 0;
  while (!board.outcome().over()) {
    ASSERT_LT(board.move_stack().size(), 2000u) << "the game does not end: " << board.fen();
    if (board.side_to_move() == engine_side) {
      engine.request_move(board);
      auto answer = answer_within(engine);
      ASSERT_TRUE(answer) << "no answer in " << board.fen();
      ASSERT_TRUE(answer->move) << describe(*answer);
      ASSERT_TRUE(board.is_legal(*answer->move)) << board.uci(*answer->move) << " in " << board.fen();
      ASSERT_TRUE(board.push(*answer->move));
      ++engine_moves;
    } else {
      chess::MoveList moves = board.legal_moves();
      ASSERT_GT(moves.size(), 0u);
      board.push(moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(random)]);
    }
  }
  EXPECT_GT(engine_moves, 0);
  const int pid = engine.pid();
  engine.stop();
  EXPECT_TRUE(reaped(pid)) << "engine process " << pid << " is still there";
}

std::vector<GameCase> game_cases() {
  std::vector<GameCase> cases = {
      {STOCKFISH, "standard", "30", 2},
      {STOCKFISH, "960", "not set", 1},
  };
  for (const auto& v : VARIANT_CHOICES) {
    // Fairy-Stockfish 11.1 offers every variant of the game but atomic chess.
    cases.push_back({FAIRY_STOCKFISH, v.tag, "not set", 2, std::string(v.tag) != "atomic"});
    cases.push_back({VELKARO_ENGINE, v.tag, "50", 1});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(RealEngines, WholeGame, testing::ValuesIn(game_cases()), game_case_name);

TEST(RealEngine, SeesTheBoardAsEdited) {
  chess::Board board;
  for (const char* text : {"e2e4", "e7e5"}) board.push(*board.parse_uci(text));
  // A knight put on d3 checks the white king: only Ke2, Bxd3 and cxd3 answer it.
  ASSERT_TRUE(board.set_piece_at(chess::parse_square("d3"), chess::make_piece(chess::BLACK, chess::KNIGHT)));
  EngineStart started = UciEngine::start({"stockfish", "not set", 2, STOCKFISH}, board);
  ASSERT_TRUE(started.engine) << started.why;
  started.engine->request_move(board);
  auto answer = answer_within(*started.engine);
  ASSERT_TRUE(answer);
  ASSERT_TRUE(answer->move) << describe(*answer);
  std::string move = board.uci(*answer->move);
  EXPECT_TRUE(move == "e1e2" || move == "f1d3" || move == "c2d3") << move;
}

// ---- scripted engines

// Writes one small program per way of failing into a folder of its own.
class ScriptedEngines : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("velkaro-engines-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // A program that runs the fake engine with the given behaviour.
  std::string scripted(const std::string& behaviour) {
    fs::path dir = folder_ / behaviour;
    fs::create_directories(dir);
    return write(dir / "engine", "#!/bin/sh\nexec '" VELKARO_PYTHON "' '" FAKE_ENGINE "' " + behaviour + "\n",
                 fs::perms::owner_all);
  }
  std::string write(const fs::path& path, const std::string& text, fs::perms perms) {
    std::ofstream(path) << text;
    fs::permissions(path, perms);
    return path.string();
  }
  fs::path folder_;
};

// A score belongs to its own search: one that printed none leaves none.
TEST_F(ScriptedEngines, ASearchWithoutAScoreLeavesNone) {
  const chess::Board start;
  EngineStart started = UciEngine::start({"fake", "not set", 3, scripted("scores_once")}, start);
  ASSERT_TRUE(started.engine) << started.why;
  started.engine->request_move(start);
  ASSERT_TRUE(answer_within(*started.engine));
  EXPECT_EQ(started.engine->last_score(chess::WHITE), (EngineScore{EngineScore::Kind::Centipawns, 20}));
  started.engine->request_move(start);
  ASSERT_TRUE(answer_within(*started.engine));
  EXPECT_FALSE(started.engine->last_score(chess::WHITE));
}

TEST_F(ScriptedEngines, EachFailureIsReportedAndLeavesNoProcess) {
  using F = EngineFailure;
  const std::string missing = (folder_ / "no-such-engine").string();
  const std::string not_executable =
      write(folder_ / "not-executable", "#!/bin/sh\necho uciok\n", fs::perms::owner_read | fs::perms::owner_write);
  const std::string not_a_program = write(folder_ / "not-a-program",
                                          "\x7f"
                                          "ELF but not really",
                                          fs::perms::owner_all);
  const std::string folder = folder_.string();
  struct Case {
    std::string program;
    const char* tag = "standard";
    std::optional<F> start_failure;  // nothing: it starts, and then answers
    std::string move;                // the answer: this move, or else
    F failure = F::Stopped;          // this failure
    bool impatient = false;          // short handshake and silence limits, for an engine that keeps quiet
  } cases[] = {
      {missing, "standard", F::CannotStart, ""},
      {not_executable, "standard", F::CannotStart, ""},
      {not_a_program, "standard", F::CannotStart, ""},
      {folder, "standard", F::CannotStart, ""},
      {scripted("crashes_at_start"), "standard", F::Stopped, ""},
      {scripted("never_says_uciok"), "standard", F::Stopped, "", F::Stopped, true},
      {scripted("offers_no_variants"), "atomic", F::CannotPlayVariant, ""},
      {scripted("plays"), "horde", F::CannotPlayVariant, ""},  // offers chess and atomic only
      {scripted("plays"), "960", F::CannotPlayVariant, ""},    // no UCI_Chess960
      {scripted("plays"), "atomic", std::nullopt, "e2e4"},
      {scripted("floods_stderr"), "standard", std::nullopt, "e2e4"},
      {scripted("prints_long_lines"), "standard", std::nullopt, "e2e4"},
      {scripted("ignores_quit"), "standard", std::nullopt, "e2e4"},
      {scripted("crashes_on_go"), "standard", std::nullopt, "", F::Stopped},
      {scripted("closes_output_on_go"), "standard", std::nullopt, "", F::Stopped},
      {scripted("silent_on_go"), "standard", std::nullopt, "", F::Stopped, true},
      {scripted("answers_none"), "standard", std::nullopt, "", F::Stopped},
      {scripted("answers_null_move"), "standard", std::nullopt, "", F::Stopped},
      {scripted("answers_nothing"), "standard", std::nullopt, "", F::Stopped},
      {scripted("answers_garbage"), "standard", std::nullopt, "", F::IllegalMove},
      {scripted("answers_illegal_move"), "standard", std::nullopt, "", F::IllegalMove},
  };
  for (const Case& c : cases)
    [&] {  // a lambda, so that a failed ASSERT ends this case only
      SCOPED_TRACE(c.program + " in " + c.tag);
      chess::Board board = *board_for_tag(c.tag);
      UciEngineOptions options;
      if (c.impatient) {
        options.handshake_limit = 3s;
        options.silence_limit = 1s;
      }
      EngineStart started = UciEngine::start({"fake", "50", 3, c.program}, board, options);
      if (c.start_failure) {
        EXPECT_FALSE(started.engine);
        EXPECT_EQ(started.failure, *c.start_failure) << started.why;
        if (started.pid) {
          EXPECT_TRUE(reaped(started.pid));
        }
        EXPECT_TRUE(no_zombie_children());
        return;
      }
      ASSERT_TRUE(started.engine) << failure_sentence(started.failure) << " " << started.why;
      UciEngine& engine = *started.engine;
      // Asked twice: a second request after a failure fails the same way, and
      // writing to an engine that is gone does no harm.
      for (int round = 0; round < 2; ++round) {
        engine.request_move(board);
        auto answer = answer_within(engine);
        ASSERT_TRUE(answer) << "no answer in round " << round;
        if (!c.move.empty()) {
          ASSERT_TRUE(answer->move) << describe(*answer);
          EXPECT_EQ(board.uci(*answer->move), c.move);
        } else {
          EXPECT_FALSE(answer->move) << describe(*answer);
          EXPECT_EQ(answer->failure, c.failure) << describe(*answer);
        }
        EXPECT_FALSE(engine.poll()) << "answered twice";
      }
      const int pid = engine.pid();
      engine.stop();
      engine.stop();
      EXPECT_TRUE(reaped(pid));
      EXPECT_TRUE(no_zombie_children());
    }();
}

// Lines longer than the reader takes whole come in pieces that hold every
// byte; one just short enough comes whole, without its "\r\n".
TEST_F(ScriptedEngines, EveryByteOfALongLineArrives) {
  auto letters = [](std::size_t n) {
    std::string text(n, ' ');
    for (std::size_t i = 0; i < n; ++i) text[i] = char('a' + i % 26);
    return text;
  };
  std::string cut = letters(LONGEST_ENGINE_LINE + 5000);
  cut[LONGEST_ENGINE_LINE - 1] = '\r';  // within the line: kept, though last in its piece
  const std::string whole = letters(LONGEST_ENGINE_LINE);

  std::string error;
  auto engine = EngineProcess::start(scripted("prints_long_lines"), &error);
  ASSERT_TRUE(engine) << error;
  ASSERT_TRUE(engine->write_line("uci"));
  std::vector<std::string> lines;
  while (auto line = engine->read_line()) {
    lines.push_back(*line);
    if (*line == "uciok") break;
  }
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].size(), LONGEST_ENGINE_LINE);
  EXPECT_TRUE(lines[0] + lines[1] == cut)
      << "the first line's pieces hold " << lines[0].size() + lines[1].size() << " bytes of " << cut.size();
  EXPECT_TRUE(lines[2] == whole) << "the second line came as " << lines[2].size() << " bytes of " << whole.size();
  EXPECT_EQ(lines[3], "id name Fake");
}

// An engine that prints without end and never gives its move is stopped
// like one that keeps silent, once the limit has passed.
TEST_F(ScriptedEngines, AnEngineThatPrintsWithoutEndIsStoppedAfterTheLimit) {
  UciEngineOptions options;
  options.silence_limit = 1s;
  chess::Board board;
  EngineStart started = UciEngine::start({"fake", "not set", 3, scripted("prints_without_end_on_go")}, board, options);
  ASSERT_TRUE(started.engine) << started.why;
  const auto asked = std::chrono::steady_clock::now();
  started.engine->request_move(board);
  auto answer = answer_within(*started.engine, 30s);
  ASSERT_TRUE(answer) << "no word of the engine within 30 seconds";
  EXPECT_GE(std::chrono::steady_clock::now() - asked, options.silence_limit) << "given up before the limit";
  EXPECT_FALSE(answer->move) << describe(*answer);
  EXPECT_STREQ(failure_sentence(answer->failure), "The engine stopped working.") << answer->why;
  EXPECT_EQ(answer->why, "the engine printed lines but gave no move");
  const int pid = started.engine->pid();
  started.engine->stop();
  EXPECT_TRUE(reaped(pid));
}

TEST_F(ScriptedEngines, AnAnswerToAnEarlierRequestIsNotTakenForTheLatest) {
  // The engine holds back its answer to the first request (e2e4, for the
  // start) until "stop", then answers the second (e7e5, for black).
  chess::Board start, after_e4;
  after_e4.push(*after_e4.parse_uci("e2e4"));
  EngineStart started = UciEngine::start({"fake", "not set", 3, scripted("answers_late")}, start);
  ASSERT_TRUE(started.engine) << started.why;
  started.engine->request_move(start);
  EXPECT_FALSE(started.engine->poll());
  started.engine->request_move(after_e4);
  auto answer = answer_within(*started.engine);
  ASSERT_TRUE(answer);
  ASSERT_TRUE(answer->move) << describe(*answer);
  EXPECT_EQ(after_e4.uci(*answer->move), "e7e5");
}

TEST_F(ScriptedEngines, ProgramsTheEngineStartedEndWithIt) {
  const std::string program = scripted("leaves_a_helper");
  EngineStart started = UciEngine::start({"fake", "not set", 3, program}, chess::Board());
  ASSERT_TRUE(started.engine) << started.why;
  // It started in its own folder, where it left the helper's number.
  std::ifstream helper_file(fs::path(program).parent_path() / "helper.pid");
  int helper = 0;
  ASSERT_TRUE(helper_file >> helper);
  const int pid = started.engine->pid();
  auto stopping = std::async(std::launch::async, [&] { started.engine.reset(); });  // the destructor stops it
  if (stopping.wait_for(30s) != std::future_status::ready) {
    ADD_FAILURE() << "stopping waits for the helper, which still holds the engine's output";
    ::kill(helper, SIGKILL);
  }
  stopping.wait();
  EXPECT_TRUE(reaped(pid));
  EXPECT_TRUE(ended_within(helper, 10s));
}

}  // namespace

namespace {

// Stockfish's last score, as the draw offer reads it: from the side of the
// colour asked about, whichever side the engine moved for; a mate as a mate.
TEST(UciEngineScore, LastScoreOfTheLatestSearchForEitherSide) {
  using Kind = EngineScore::Kind;
  const chess::Board start;
  EngineStart started = UciEngine::start({"stockfish", "not set", 6, STOCKFISH}, start);
  ASSERT_TRUE(started.engine) << started.why;
  UciEngine& engine = *started.engine;
  EXPECT_FALSE(engine.last_score(chess::BLACK));  // nothing searched yet

  // White has no queen, black to move: the engine plays black and wins.
  const chess::Board no_queen = *chess::Board::from_fen(
      "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNB1KB1R b KQkq - 1 25", chess::Variant::Standard);
  engine.request_move(no_queen);
  ASSERT_TRUE(answer_within(engine));
  const auto for_black = engine.last_score(chess::BLACK), for_white = engine.last_score(chess::WHITE);
  ASSERT_TRUE(for_black && for_white);
  EXPECT_EQ(for_black->kind, Kind::Centipawns);
  EXPECT_GT(for_black->value, 500);
  EXPECT_EQ(*for_white, for_black->for_other_side());

  // A mate in one for white: the new search's score replaces the old one.
  const chess::Board mate_in_one =
      *chess::Board::from_fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 40", chess::Variant::Standard);
  engine.request_move(mate_in_one);
  ASSERT_TRUE(answer_within(engine));
  EXPECT_EQ(engine.last_score(chess::WHITE), (EngineScore{Kind::Mate, 1}));
  EXPECT_EQ(engine.last_score(chess::BLACK), (EngineScore{Kind::Mate, -1}));
}

}  // namespace
