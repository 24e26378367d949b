// The real velkaro-engine process, talked to through pipes as a GUI does: the
// input stays open, so every answer must come (and be flushed) on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/process.hpp>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "chess/position.h"
#include "chess/uci.h"
#include "tables/levels.h"

namespace bp = boost::process;
using namespace std::chrono_literals;

namespace {

class EngineProcess {
 public:
  EngineProcess() : child_(VELKARO_ENGINE, bp::std_in<in_, bp::std_out> out_) {
    reader_ = std::thread([this] {
      for (std::string line; std::getline(out_, line);) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        arrived_.notify_all();
      }
      std::lock_guard lock(mutex_);
      ended_ = true;
      arrived_.notify_all();
    });
  }
  ~EngineProcess() {
    if (child_.running()) child_.terminate();
    reader_.join();
  }

  void send(const std::string& line) { in_ << line << std::endl; }
  void close_input() {
    in_.flush();
    in_.pipe().close();
  }

  // The lines the engine writes up to and including one that starts with
  // `last`; an empty list if that line does not come within ten seconds (a
  // generous bound: the machine may be busy with other tests).
  std::vector<std::string> read_until(const std::string& last) {
    std::vector<std::string> got;
    std::unique_lock lock(mutex_);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
      if (!arrived_.wait_until(lock, deadline, [this] { return !lines_.empty() || ended_; })) return {};
      if (lines_.empty()) return {};
      got.push_back(lines_.front());
      lines_.pop_front();
      if (got.back().rfind(last, 0) == 0) return got;
    }
  }

  bool ends_within(std::chrono::milliseconds wait) {
    auto until = std::chrono::steady_clock::now() + wait;
    while (child_.running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
    if (child_.running()) return false;
    child_.wait();
    return child_.exit_code() == 0;
  }

 private:
  bp::opstream in_;
  bp::ipstream out_;
  bp::child child_;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::string> lines_;
  bool ended_ = false;
};

TEST(EngineProcess, RejectedPositionAndSearchesAnswerBestmoveAtOnce) {
  EngineProcess engine;
  engine.send("uci");
  ASSERT_FALSE(engine.read_until("uciok").empty());
  struct {
    std::vector<const char*> send;
    std::vector<std::string> answer;  // whole lines; "info string *" stands for any info string
  } steps[] = {
      {{"position fen 8/8/8 w - - 0 1", "go infinite"},
       {"info string *", "info string no position: the last 'position' command was rejected", "bestmove 0000"}},
      {{"go perft 2"}, {"info string no position: the last 'position' command was rejected", "bestmove 0000"}},
      {{"position startpos moves e2e4", "go perft 1"}, {}},
  };
  for (const auto& step : steps) {
    for (const char* line : step.send) engine.send(line);
    std::string last = step.answer.empty() ? "Nodes searched" : step.answer.back();
    std::vector<std::string> got = engine.read_until(last);
    ASSERT_FALSE(got.empty()) << step.send.back() << ": no '" << last << "' within ten seconds";
    if (step.answer.empty()) {
      EXPECT_EQ(got.back(), "Nodes searched: 20");  // the position after the rejection is played
      continue;
    }
    ASSERT_EQ(got.size(), step.answer.size()) << step.send.back();
    for (size_t i = 0; i < got.size(); ++i) {
      if (step.answer[i] == "info string *")
        EXPECT_EQ(got[i].rfind("info string ", 0), 0u) << got[i];
      else
        EXPECT_EQ(got[i], step.answer[i]) << step.send.back();
    }
  }
  engine.send("quit");
  EXPECT_TRUE(engine.ends_within(2000ms));
}

// The move after "bestmove" in the last of the lines, if it is legal in pos.
bool ends_with_legal_move(const std::vector<std::string>& lines, const chess::Position& pos) {
  if (lines.empty() || lines.back().rfind("bestmove ", 0) != 0) return false;
  std::string text = lines.back().substr(9);
  text = text.substr(0, text.find(' '));
  chess::Move m;
  return chess::parse_uci_move(pos, text, m) == chess::MoveParse::Ok && !m.is_null();
}

TEST(EngineProcess, SearchesToADepthAndAnswersALegalMove) {
  EngineProcess engine;
  engine.send("position startpos moves e2e4 e7e5 g1f3");
  engine.send("go depth 5");
  std::vector<std::string> got = engine.read_until("bestmove");
  ASSERT_FALSE(got.empty()) << "no bestmove after go depth 5";
  EXPECT_EQ(got.size(), 6u) << "one info line per depth";
  EXPECT_EQ(got[4].rfind("info depth 5 score ", 0), 0u) << got[4];
  chess::Position pos = chess::Position::start(chess::Variant::Standard);
  for (const char* m : {"e2e4", "e7e5", "g1f3"}) {
    chess::Move move;
    ASSERT_EQ(chess::parse_uci_move(pos, m, move), chess::MoveParse::Ok);
    pos.play(move);
  }
  EXPECT_TRUE(ends_with_legal_move(got, pos)) << got.back();
  engine.send("quit");
  EXPECT_TRUE(engine.ends_within(2000ms));
}

// UCI_LimitStrength and UCI_Elo, as a GUI sets them for Stockfish: the level
// nearest the rating plays. Level 1 does not see the rook on h6 guard a6
// from across the board, and takes the pawn with its queen; full strength
// does not. A rating out of range is refused and the one before kept.
TEST(EngineProcess, LimitedStrengthPlaysTheLevelNearestTheRating) {
  EngineProcess engine;
  engine.send("uci");
  const std::vector<std::string> offered = engine.read_until("uciok");
  const int lowest = tables::level(1).rating, highest = tables::level(tables::LEVEL_COUNT).rating;
  const std::string elo_line = "option name UCI_Elo type spin default " + std::to_string(highest) + " min " +
                               std::to_string(lowest) + " max " + std::to_string(highest);
  for (const std::string& line : {std::string("option name UCI_LimitStrength type check default false"), elo_line})
    EXPECT_NE(std::find(offered.begin(), offered.end(), line), offered.end()) << line;

  const std::string guarded = "position fen 6k1/5pp1/p6r/8/Q7/8/5PPP/6K1 w - - 0 1";
  // The answer to a search of the guarded pawn's position: its best move, and the deepest depth reported.
  auto search = [&engine, &guarded] {
    engine.send(guarded);
    engine.send("go movetime 300");
    const std::vector<std::string> got = engine.read_until("bestmove");
    EXPECT_FALSE(got.empty()) << "no bestmove";
    int deepest = 0;
    for (const std::string& line : got)
      if (line.rfind("info depth ", 0) == 0) deepest = std::max(deepest, std::stoi(line.substr(11)));
    return std::pair(got.empty() ? "" : got.back().substr(0, 13), deepest);
  };
  struct Step {
    std::vector<std::string> send;
    std::string refusal;  // the info string expected, or none
    std::string best;     // "bestmove a4a6", or "" for any other move
    bool shallow;         // searched no deeper than level 1 looks
  } steps[] = {
      {{"setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value " + std::to_string(lowest + 20)},
       "",
       "bestmove a4a6",
       true},
      {{"setoption name UCI_Elo value " + std::to_string(highest + 1)},
       "info string UCI_Elo takes a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest) +
           ", not: " + std::to_string(highest + 1),
       "bestmove a4a6",
       true},
      {{"setoption name UCI_Elo value " + std::to_string(highest)}, "", "", false},
      {{"setoption name UCI_Elo value " + std::to_string(lowest), "setoption name UCI_LimitStrength value false"},
       "",
       "",
       false},
      {{"setoption name UCI_LimitStrength value yes"},
       "info string UCI_LimitStrength takes true or false, not: yes",
       "",
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.send.back());
    for (const std::string& line : step.send) engine.send(line);
    if (!step.refusal.empty()) EXPECT_EQ(engine.read_until("info string").back(), step.refusal);
    const auto [best, deepest] = search();
    if (step.best.empty())
      EXPECT_NE(best, "bestmove a4a6");
    else
      EXPECT_EQ(best, step.best);
    EXPECT_EQ(deepest <= tables::level(1).depth, step.shallow) << "searched to depth " << deepest;
  }
  engine.send("quit");
  EXPECT_TRUE(engine.ends_within(2000ms));
}

// While it thinks without end the program still answers, and "stop" brings
// the move at once.
TEST(EngineProcess, InfiniteSearchAnswersIsreadyAndStopsWhenTold) {
  EngineProcess engine;
  engine.send("setoption name UCI_Variant value atomic");
  engine.send("position startpos");
  // Even a search that reaches its depth holds its move back until "stop".
  engine.send("go infinite depth 2");
  std::this_thread::sleep_for(300ms);
  engine.send("isready");
  std::vector<std::string> ready = engine.read_until("readyok");
  ASSERT_FALSE(ready.empty()) << "no readyok while searching";
  for (const std::string& line : ready) EXPECT_EQ(line.rfind("bestmove", 0), std::string::npos) << line;
  engine.send("stop");
  std::vector<std::string> got = engine.read_until("bestmove");
  ASSERT_FALSE(got.empty()) << "no bestmove after stop";
  EXPECT_TRUE(ends_with_legal_move(got, chess::Position::start(chess::Variant::Atomic))) << got.back();
  engine.send("quit");
  EXPECT_TRUE(engine.ends_within(2000ms));
}

// A deep perft (seconds of counting) leaves the program listening: "isready"
// is answered before the total, "stop" cuts it short with what was counted
// and no total, and "quit" ends the program at once.
TEST(EngineProcess, DeepPerftAnswersIsreadyAndStopsWhenTold) {
  auto no_total = [](const std::vector<std::string>& lines) {
    return std::none_of(lines.begin(), lines.end(),
                        [](const std::string& line) { return line.rfind("Nodes searched", 0) == 0; });
  };
  EngineProcess engine;
  engine.send("position startpos");
  engine.send("go perft 7");
  engine.send("isready");
  std::vector<std::string> ready = engine.read_until("readyok");
  ASSERT_FALSE(ready.empty()) << "no readyok while counting";
  EXPECT_TRUE(no_total(ready)) << "readyok came only once perft 7 was counted";
  engine.send("stop");
  std::vector<std::string> stopped = engine.read_until("info string perft stopped after ");
  ASSERT_FALSE(stopped.empty()) << "no word of the stopped perft";
  EXPECT_TRUE(no_total(stopped));
  for (size_t i = 0; i + 1 < stopped.size(); ++i)  // the moves counted whole, as in a whole perft
    EXPECT_NE(stopped[i].find(": "), std::string::npos) << stopped[i];
  engine.send("isready");
  std::vector<std::string> after = engine.read_until("readyok");
  ASSERT_EQ(after.size(), 1u) << "the perft went on counting after stop";

  engine.send("go perft 7");
  engine.send("quit");
  EXPECT_TRUE(engine.ends_within(2000ms)) << "quit waited for the perft";
}

// Commands piped in one after another: a perft still counting when the next
// position comes, or when the input ends, is counted to the end.
TEST(EngineProcess, PipedPerftsAreEachCountedWhole) {
  EngineProcess engine;
  for (const char* line : {"position startpos", "go perft 5", "position startpos moves e2e4", "go perft 5"})
    engine.send(line);
  engine.close_input();
  for (const char* total : {"Nodes searched: 4865609", "Nodes searched: 9771632"}) {
    std::vector<std::string> got = engine.read_until("Nodes searched");
    ASSERT_FALSE(got.empty()) << "a perft was cut short";
    EXPECT_EQ(got.back(), total);
  }
  EXPECT_TRUE(engine.ends_within(2000ms));
}

TEST(EngineProcess, MovetimeSearchAnswersByItself) {
  EngineProcess engine;
  engine.send("setoption name UCI_Variant value crazyhouse");
  engine.send("position startpos moves e2e4 d7d5 e4d5 d8d5");
  engine.send("go movetime 200");
  std::vector<std::string> got = engine.read_until("bestmove");
  ASSERT_FALSE(got.empty()) << "no bestmove after go movetime 200";
  chess::Position pos = chess::Position::start(chess::Variant::Crazyhouse);
  for (const char* m : {"e2e4", "d7d5", "e4d5", "d8d5"}) {
    chess::Move move;
    ASSERT_EQ(chess::parse_uci_move(pos, m, move), chess::MoveParse::Ok);
    pos.play(move);
  }
  EXPECT_TRUE(ends_with_legal_move(got, pos)) << got.back();
  // Quitting in the middle of a search ends the program too.
  engine.send("go infinite");
  engine.send("quit");
  EXPECT_TRUE(engine.ends_within(2000ms));
}

}  // namespace
