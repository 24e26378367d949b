#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chess/uci.h"
#include "tables/levels.h"
#include "tables/strength.h"
#include "test_boards.h"

namespace tables {
namespace {

using namespace chess;
using testing_support::board_from;

std::string move_at_level(const std::string& fen, int number, std::uint64_t seed = 1) {
  Board board = board_from(fen, Variant::Standard);
  SearchLimits limits = limits_for_level(number);
  limits.seed = seed;
  return move_to_uci(board.position(), search(board.position(), limits).best);
}

// White's queen may take a pawn on a6; the rook on h6 guards it from the far
// side of the board. Level 1 does not see a rook's move that long, takes
// the pawn and loses the queen; level 8 leaves the pawn.
constexpr const char* DISTANT_GUARD = "6k1/5pp1/p6r/8/Q7/8/5PPP/6K1 w - - 0 1";
// The queen on h8 stands on the long diagonal of white's bishop on a1.
constexpr const char* QUEEN_ACROSS_THE_BOARD = "7q/8/2k5/8/8/8/8/B3K3 w - - 0 1";

TEST(Levels, TheLowestLevelOverlooksDistantPiecesThatFullStrengthSees) {
  EXPECT_EQ(move_at_level(DISTANT_GUARD, 1), "a4a6") << "level 1 saw the rook's guard";
  EXPECT_NE(move_at_level(DISTANT_GUARD, LEVEL_COUNT), "a4a6");
  EXPECT_NE(move_at_level(QUEEN_ACROSS_THE_BOARD, 1), "a1h8") << "level 1 saw the bishop's long capture";
  EXPECT_EQ(move_at_level(QUEEN_ACROSS_THE_BOARD, LEVEL_COUNT), "a1h8");
}

TEST(Levels, EveryLevelSeesWhatIsCloseAtHand) {
  // A queen left to a pawn, and a mate in one by the queen a step away.
  Board mate = board_from("7k/4Q3/6K1/8/8/8/8/8 w - - 0 1", Variant::Standard);
  for (int number = 1; number <= LEVEL_COUNT; ++number) {
    SCOPED_TRACE("level " + std::to_string(number));
    EXPECT_EQ(move_at_level("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", number), "e4d5");
    Board after = mate;
    SearchLimits limits = limits_for_level(number);
    limits.seed = 3;
    ASSERT_TRUE(after.push(search(mate.position(), limits).best));
    EXPECT_TRUE(after.is_checkmate()) << after.fen();
  }
}

// Below full strength a level's search ends on its node budget or depth, not
// on the clock: the same seed gives the same moves, however busy the machine.
TEST(Levels, TheSameSeedPlaysTheSameGame) {
  for (int number = 1; number < LEVEL_COUNT; ++number) {
    SCOPED_TRACE("level " + std::to_string(number));
    auto play = [number](std::uint64_t seed) {
      Board board(Variant::Standard);
      Searcher searcher;
      std::string moves;
      for (int ply = 0; ply < 16 && board.legal_move_count() > 0; ++ply) {
        SearchLimits limits = limits_for_level(number);
        limits.seed = seed + std::uint64_t(ply);
        const Move m = searcher.run(board.position(), limits, history_keys(board)).best;
        moves += board.uci(m) + ' ';
        EXPECT_TRUE(board.push(m));
      }
      return moves;
    };
    EXPECT_EQ(play(7), play(7));
  }
}

// The top level is the full strength the game has always had: the same
// search, move for move and score for score.
TEST(Levels, TheTopLevelIsFullStrength) {
  for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                          "2r1k2r/1b2bp1p/1qnpp2Q/p7/3P2PP/N1P2P2/P3P3/2R1KBNR w Kk - 1 15",
                          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"}) {
    const Position pos = board_from(fen, Variant::Standard).position();
    auto at_depth = [&pos](SearchLimits limits) {
      limits.max_depth = 8;
      limits.movetime_ms = 0;
      return search(pos, limits);
    };
    const SearchReport top = at_depth(limits_for_level(LEVEL_COUNT)), full = at_depth(limits_for_setting(2));
    EXPECT_EQ(top.best, full.best) << fen;
    EXPECT_EQ(top.score, full.score) << fen;
    EXPECT_EQ(top.nodes, full.nodes) << fen;
  }
  EXPECT_EQ(limits_for(Strength(2)).max_depth, limits_for_setting(2).max_depth);
  EXPECT_EQ(limits_for(Strength(1)).max_depth, limits_for_setting(1).max_depth);
  EXPECT_EQ(limits_for(Strength(2, 1)).max_depth, limits_for_level(1).max_depth);
}

// A level never looks less far ahead or along a line than the one below
// (it may follow captures less far for a ply more of depth), and the
// ratings rise, as choosing a level by rating needs.
TEST(Levels, EachLevelSeesAtLeastAsMuchAsTheOneBelow) {
  for (int number = 2; number <= LEVEL_COUNT; ++number) {
    const Level &below = level(number - 1), &here = level(number);
    EXPECT_GT(here.rating, below.rating) << number;
    EXPECT_GE(here.depth, below.depth) << number;
    EXPECT_GE(here.sight.straight, below.sight.straight) << number;
    EXPECT_GE(here.sight.diagonal, below.sight.diagonal) << number;
  }
}

TEST(Levels, ARatingPlaysTheNearestLevel) {
  const int lowest = level(1).rating, highest = level(LEVEL_COUNT).rating;
  const int between = (level(3).rating + level(4).rating) / 2;
  struct Case {
    int elo, expected;
  } cases[] = {
      {0, 1},
      {lowest, 1},
      {level(5).rating, 5},
      {level(5).rating + 1, 5},
      {between, 3},  // a tie goes to the weaker
      {between + 1, 4},
      {highest, LEVEL_COUNT},
      {highest + 5000, LEVEL_COUNT},
  };
  for (const Case& c : cases) EXPECT_EQ(level_for_elo(c.elo), c.expected) << c.elo;
}

TEST(Levels, OutOfRangeNumbersAreClamped) {
  EXPECT_EQ(&level(0), &level(1));
  EXPECT_EQ(&level(99), &level(LEVEL_COUNT));
}

}  // namespace
}  // namespace tables
