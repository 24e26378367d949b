#include <gtest/gtest.h>

#include "tables/piece_play.h"
#include "tables/search_policy.h"
#include "test_boards.h"

namespace tables {
namespace {

using namespace chess;
using testing_support::board_from;

int white_play(const char* fen, int endgame = 0, bool king_attack = true) {
  return piece_play(board_from(fen, Variant::Standard).position(), endgame,
                    king_attack ? KingAttack::Massed : KingAttack::None);
}

// Two positions where the first is plainly the better for white, and the
// squares white's pieces reach are the same in both.
struct Pair {
  const char* what;
  const char* better;
  const char* worse;
};

TEST(PiecePlay, RewardsThreatsOpenFilesAndRoom) {
  const Pair pairs[] = {
      {"a knight attacked by a pawn (its guard does not help)", "4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1",
       "4k3/8/2p5/3n4/8/8/7P/4K3 w - - 0 1"},
      {"an attacked knight that its king does not guard", "4k3/8/8/n7/8/8/8/R3K3 w - - 0 1",
       "8/8/1k6/n7/8/8/8/R3K3 w - - 0 1"},
      {"a rook on a file with no pawn rather than behind its own", "4k3/8/8/4p3/3n4/8/8/3RK3 w - - 0 1",
       "4k3/8/3P4/4p3/3n4/8/8/3RK3 w - - 0 1"},
      {"a knight whose squares no enemy pawn guards", "4k3/p5pp/8/8/3N4/8/8/4K3 w - - 0 1",
       "4k3/3p4/p5p1/8/3N4/8/8/4K3 w - - 0 1"},
  };
  for (const Pair& p : pairs) EXPECT_GT(white_play(p.better), white_play(p.worse)) << p.what;
}

TEST(PiecePlay, SeveralPiecesAgainstTheKingCountTogetherAndFadeInTheEnding) {
  // Queen and rook both reach the squares around the black king.
  const char* together = "6k1/5ppp/8/8/8/8/5Q2/4K1R1 w - - 0 1";
  // The queen alone does.
  const char* alone = "6k1/5ppp/8/8/8/8/5Q2/R3K3 w - - 0 1";
  const int attack = white_play(together) - white_play(together, 0, false);
  EXPECT_GT(attack, 0);
  EXPECT_EQ(white_play(alone), white_play(alone, 0, false));
  EXPECT_LT(white_play(together, 256) - white_play(together, 256, false), attack);
}

// In three-check a single piece, queen or not, that reaches the king
// threatens a check that counts, and as much in the ending.
TEST(PiecePlay, InThreeCheckOnePieceAgainstTheKingCountsToTheEnd) {
  const char* rook = "6k1/5ppp/8/8/8/8/8/4K1R1 w - - 0 1";
  auto attack = [&](Variant v, int endgame) {
    const Board board = board_from(rook, v);
    const KingAttack rule = search_policy(v).eval.king_attack;
    return piece_play(board.position(), endgame, rule) - piece_play(board.position(), endgame, KingAttack::None);
  };
  EXPECT_EQ(attack(Variant::Standard, 0), 0);
  EXPECT_GT(attack(Variant::ThreeCheck, 0), 0);
  EXPECT_EQ(attack(Variant::ThreeCheck, 256), attack(Variant::ThreeCheck, 0));
}

}  // namespace
}  // namespace tables
