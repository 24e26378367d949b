#include <gtest/gtest.h>

#include "tables/pawn_structure.h"
#include "test_boards.h"

namespace tables {
namespace {

using namespace chess;
using testing_support::board_from;

int white_structure(const char* fen, int endgame = 0) {
  return pawn_structure(board_from(fen, Variant::Standard).position(), WHITE, endgame);
}

// Two positions where the first is plainly the better for white.
struct Pair {
  const char* better;
  const char* worse;
};

TEST(PawnStructure, RewardsFreePawnsAndThePairAndFaultsWeakPawns) {
  const Pair pairs[] = {
      // No black pawn ahead on its own or a neighbouring file...
      {"4k3/p7/8/8/4P3/8/8/4K3 w - - 0 1", "4k3/3p4/8/8/4P3/8/8/4K3 w - - 0 1"},
      // ...and the nearer it is to promoting, the more it is worth.
      {"4k3/8/4P3/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/4P3/8/4K3 w - - 0 1"},
      // Two pawns side by side, not one behind the other.
      {"4k3/pp6/8/8/8/8/3PP3/4K3 w - - 0 1", "4k3/pp6/8/8/8/4P3/4P3/4K3 w - - 0 1"},
      // A pawn with a friend on the next file, not alone.
      {"4k3/pppppppp/8/8/8/8/1PP5/4K3 w - - 0 1", "4k3/pppppppp/8/8/8/8/P1P5/4K3 w - - 0 1"},
      // Both bishops, not a bishop and a knight.
      {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", "4k3/8/8/8/8/8/8/2B1KN2 w - - 0 1"},
  };
  for (const Pair& p : pairs) EXPECT_GT(white_structure(p.better), white_structure(p.worse)) << p.better;
}

TEST(PawnStructure, AFreePawnCountsMoreAsPiecesComeOff) {
  const char* fen = "4k3/8/4P3/8/8/8/8/4K3 w - - 0 1";
  EXPECT_GT(white_structure(fen, 256), white_structure(fen, 0));
}

TEST(PawnStructure, InTheEndingKingsNearTheFreePawnDecide) {
  const Pair pairs[] = {
      // Own king beside the square ahead of the pawn, the other far, not the reverse.
      {"8/8/2K5/4P3/8/8/8/k7 w - - 0 1", "8/8/2k5/4P3/8/8/8/K7 w - - 0 1"},
      // The same kings, the square ahead free rather than held by a piece.
      {"8/8/3n4/4P3/8/8/8/K6k w - - 0 1", "8/8/4n3/4P3/8/8/8/K6k w - - 0 1"},
  };
  for (const Pair& p : pairs) EXPECT_GT(white_structure(p.better, 256), white_structure(p.worse, 256)) << p.better;
}

// A pawn on its last rank, as a saved game may hold one, has no square ahead:
// where the kings stand changes nothing of what it counts, for either colour.
TEST(PawnStructure, APawnOnItsLastRankHasNoSquareAhead) {
  struct Case {
    Color side;
    const char* kings_near;
    const char* kings_far;
  } cases[] = {
      {WHITE, "7P/5K2/8/8/8/8/8/k7 w - - 0 1", "7P/8/8/8/8/8/8/K5k1 w - - 0 1"},
      {BLACK, "K7/8/8/8/8/8/5k2/7p w - - 0 1", "K5k1/8/8/8/8/8/8/7p w - - 0 1"},
  };
  for (const Case& c : cases) {
    const auto structure = [&](const char* fen) {
      return pawn_structure(board_from(fen, Variant::Standard, FenMode::Lenient).position(), c.side, 256);
    };
    EXPECT_EQ(structure(c.kings_near), structure(c.kings_far)) << c.kings_near;
  }
}

}  // namespace
}  // namespace tables
