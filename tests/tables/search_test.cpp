#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "chess/uci.h"
#include "tables/search.h"
#include "tables/tables.h"
#include "test_boards.h"

namespace tables {
namespace {

using namespace chess;
using testing_support::board_from;

SearchLimits to_depth(int depth) {
  SearchLimits limits;
  limits.max_depth = depth;
  return limits;
}

std::string uci_of(const Position& pos, Move m) { return move_to_uci(pos, m); }

TEST(Search, FindsMateInOne) {
  Board board = board_from("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", Variant::Standard);
  SearchReport report = search(board.position(), to_depth(3));
  EXPECT_EQ(uci_of(board.position(), report.best), "a1a8");
  EXPECT_TRUE(is_mate_score(report.score));
  EXPECT_EQ(moves_to_mate(report.score), 1);
}

// Two rooks against a bare king: no mate at once, a forced one in two.
TEST(Search, FindsMateInTwoAndEveryDefenceLosesToMateInOne) {
  Board board = board_from("7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", Variant::Standard);
  SearchReport report = search(board.position(), to_depth(5));
  ASSERT_TRUE(is_mate_score(report.score)) << report.score;
  EXPECT_EQ(moves_to_mate(report.score), 2);
  ASSERT_FALSE(report.best.is_null());
  ASSERT_TRUE(board.push(report.best));
  for (Move reply : board.legal_moves()) {
    Board after = board;
    after.push(reply);
    SearchReport finish = search(after.position(), to_depth(3));
    EXPECT_EQ(moves_to_mate(finish.score), 1) << uci_of(board.position(), reply);
    ASSERT_TRUE(after.push(finish.best));
    EXPECT_TRUE(after.is_checkmate());
  }
}

TEST(Search, ScoresBeingMatedAsLossWithItsDistance) {
  // Black to move is mated next move whatever it does.
  Board board = board_from("7k/1R6/8/8/8/8/8/R5K1 b - - 0 1", Variant::Standard);
  SearchReport report = search(board.position(), to_depth(4));
  EXPECT_EQ(moves_to_mate(report.score), -1) << report.score;
}

TEST(Search, NoLegalMoveGivesNullBestAndTheGamesScore) {
  struct Case {
    Variant variant;
    const char* fen;
    int score;
  } cases[] = {
      {Variant::Standard, "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", -SCORE_WIN},  // checkmated
      {Variant::Standard, "7k/5Q2/5K2/8/8/8/8/8 b - - 0 1", 0},           // stalemate
      // Suicide: a side that cannot move wins with fewer pieces, loses with more.
      {Variant::Suicide, "8/7p/8/8/8/p7/P7/8 w - - 0 1", SCORE_WIN},
      {Variant::Suicide, "8/8/8/8/8/p6p/P6P/8 w - - 0 1", 0},
      {Variant::Suicide, "8/8/8/8/p7/P7/P7/8 w - - 0 1", -SCORE_WIN},
  };
  for (const Case& c : cases) {
    Board board = board_from(c.fen, c.variant);
    SearchReport report = search(board.position(), to_depth(3));
    EXPECT_TRUE(report.best.is_null()) << c.fen;
    EXPECT_EQ(report.score, c.score) << c.fen;
    EXPECT_EQ(best_move(board, Move::null()), Move::null()) << c.fen;
  }
}

// White has a lone king against two rooks: only going back to a position of
// the game saves it, and the search must know the game's history to see it.
TEST(Search, ReturnToAnEarlierPositionIsScoredAsDraw) {
  Board board = board_from("k7/rr6/8/8/8/8/8/4K3 w - - 0 1", Variant::Standard);
  for (const char* m : {"e1d1", "a7a6", "d1e1", "a6a7"}) ASSERT_TRUE(board.push(*board.parse_uci(m)));
  SearchReport fresh = search(board.position(), to_depth(4));
  EXPECT_LT(fresh.score, -500) << "without its history the position is lost";
  SearchReport with_history = search(board.position(), to_depth(4), history_keys(board));
  EXPECT_EQ(with_history.score, 0);
  Board after = board;
  after.push(with_history.best);
  const std::vector<std::uint64_t> earlier = history_keys(after);
  EXPECT_GE(std::count(earlier.begin(), earlier.end(), after.position().key()), 1)
      << "the drawing move goes back to a position seen before";
}

TEST(Search, FiftyMoveRuleEndsTheLineAsDraw) {
  // White's queen would win, but one quiet move ends the game by the fifty-move rule.
  Board board = board_from("7k/8/8/8/8/8/8/1Q4K1 w - - 99 80", Variant::Standard);
  SearchReport report = search(board.position(), to_depth(4));
  EXPECT_EQ(report.score, 0);
  Board counted = board_from("7k/8/8/8/8/8/8/1Q4K1 w - - 0 80", Variant::Standard);
  EXPECT_GT(search(counted.position(), to_depth(4)).score, 500);
}

TEST(Search, ReportsEveryDepthInOrderWithItsLine) {
  Board board(Variant::Standard);
  std::vector<SearchReport> seen;
  SearchReport report = search(board.position(), to_depth(5), {}, [&](const SearchReport& r) { seen.push_back(r); });
  ASSERT_EQ(seen.size(), 5u);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].depth, int(i) + 1);
    ASSERT_FALSE(seen[i].pv.empty());
    EXPECT_EQ(seen[i].pv[0], seen[i].best);
    if (i > 0) {
      EXPECT_GT(seen[i].nodes, seen[i - 1].nodes);
    }
    // The line is a sequence of legal moves.
    Position line = board.position();
    for (Move m : seen[i].pv) {
      ASSERT_TRUE(is_legal(line, m));
      line.play(m);
    }
  }
  EXPECT_EQ(report.depth, 5);
  EXPECT_TRUE(board.is_legal(report.best));
}

TEST(Search, StopsAtTheNodeLimitAndStillGivesALegalMove) {
  Board board(Variant::Standard);
  SearchLimits limits;
  limits.max_nodes = 20000;
  SearchReport report = search(board.position(), limits);
  EXPECT_LT(report.nodes, 20000u + 1024u);
  EXPECT_TRUE(board.is_legal(report.best));
}

TEST(Search, AStopRaisedByAnotherThreadEndsASearchWithoutLimits) {
  Board board(Variant::Standard);
  std::atomic<bool> stop{false};
  SearchLimits limits;
  limits.stop = &stop;
  std::thread raiser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
  });
  SearchReport report = search(board.position(), limits);
  raiser.join();
  EXPECT_TRUE(board.is_legal(report.best));
  EXPECT_LT(report.depth, MAX_PLY - 8);

  // Raised before the start: the first move found is still a legal one.
  SearchReport at_once = search(board.position(), limits);
  EXPECT_TRUE(board.is_legal(at_once.best));
}

// Without a time limit this search would go on to the deepest depth; with
// one it ends by itself (how soon depends on the machine, and is not asked).
TEST(Search, TimeLimitEndsTheSearch) {
  Board board(Variant::Crazyhouse);
  SearchLimits limits;
  limits.movetime_ms = 100;
  SearchReport report = search(board.position(), limits);
  EXPECT_TRUE(board.is_legal(report.best));
  EXPECT_LT(report.depth, limits.max_depth);
}

// "go movetime" asks a UCI engine to think for that long: the search does not
// stop early because its next depth looks unlikely to finish.
TEST(Search, AllOfTheTimeIsUsedWhenAskedFor) {
  Board board(Variant::Standard);
  SearchLimits limits;
  limits.movetime_ms = 300;
  limits.use_all_time = true;
  const auto started = std::chrono::steady_clock::now();
  SearchReport report = search(board.position(), limits);
  const auto spent = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(board.is_legal(report.best));
  EXPECT_GE(spent, std::chrono::milliseconds(300));
}

// However small the table, and however often a searcher is used again, the
// answers stay right: the table only saves work.
TEST(Search, TableSizeAndReuseDoNotChangeTheAnswer) {
  Board mate_in_two = board_from("7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", Variant::Standard);
  Board crazyhouse = board_from("6k1/5ppp/8/8/8/8/8/6K1[R] w - - 0 1", Variant::Crazyhouse);
  for (std::size_t megabytes : {0u, 1u, 16u}) {
    Searcher searcher(megabytes);
    for (int round = 0; round < 2; ++round) {
      SearchReport report = searcher.run(mate_in_two.position(), to_depth(5));
      EXPECT_EQ(moves_to_mate(report.score), 2) << megabytes << " MB, round " << round;
      report = searcher.run(crazyhouse.position(), to_depth(3));
      EXPECT_EQ(moves_to_mate(report.score), 1) << megabytes << " MB, round " << round;
      Board after = crazyhouse;
      ASSERT_TRUE(after.push(report.best));
      EXPECT_TRUE(after.is_checkmate());
    }
    searcher.new_game();
    searcher.set_hash(megabytes + 1);
    EXPECT_EQ(moves_to_mate(searcher.run(mate_in_two.position(), to_depth(5)).score), 2);
  }
}

}  // namespace
}  // namespace tables
