// Whether a side could still win from its material: what decides a game
// lost on time, in every variant where material can run short.
#include <gtest/gtest.h>

#include "chess/board.h"
#include "test_boards.h"

using namespace chess;
using testing_support::board;

TEST(WinningMaterial, DependsOnWhatBothSidesHave) {
  struct Case {
    Variant variant;
    const char* fen;
    bool white_can_win, black_can_win;
  } cases[] = {
      // Standard chess and Chess960.
      {Variant::Standard, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true, true},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", false, false},
      {Variant::Standard, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", true, false},
      {Variant::Standard, "4k3/8/8/8/8/8/8/3RK3 w - - 0 1", true, false},
      // A lone knight or bishop against a lone king.
      {Variant::Standard, "4k3/8/8/8/8/8/8/3NK3 w - - 0 1", false, false},
      {Variant::Standard, "4k3/8/8/8/8/8/8/3BK3 w - - 0 1", false, false},
      // A lone knight mates with a blocker that is no queen.
      {Variant::Standard, "4k3/4p3/8/8/8/8/8/3NK3 w - - 0 1", true, true},
      {Variant::Standard, "3rk3/8/8/8/8/8/8/3NK3 w - - 0 1", true, true},
      {Variant::Standard, "3qk3/8/8/8/8/8/8/3NK3 w - - 0 1", false, true},
      // Bishops on one colour need a blocker on the other colour.
      {Variant::Standard, "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", true, false},    // c1 and f1: both colours
      {Variant::Standard, "4k3/8/8/8/8/8/1B6/2B1K3 w - - 0 1", false, false},  // b2 and c1: one colour
      {Variant::Standard, "3bk3/8/8/8/8/8/8/2B1K3 w - - 0 1", false, false},   // c1 and d8: one colour
      {Variant::Standard, "2b1k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true, true},    // c1 and c8: both colours
      {Variant::Standard, "3nk3/8/8/8/8/8/8/2B1K3 w - - 0 1", true, true},
      {Variant::Standard, "3rk3/8/8/8/8/8/8/2B1K3 w - - 0 1", false, true},
      {Variant::Standard, "4k3/8/8/8/8/8/8/2NNK3 w - - 0 1", true, false},
      {Variant::Standard, "4k3/8/8/8/8/8/8/2NBK3 w - - 0 1", true, false},
      // Atomic: a king never captures; a lone minor needs a piece to capture.
      {Variant::Atomic, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", false, false},
      {Variant::Atomic, "4k3/8/8/8/8/8/8/3NK3 w - - 0 1", false, false},
      {Variant::Atomic, "3qk3/8/8/8/8/8/8/3NK3 w - - 0 1", true, true},
      {Variant::Atomic, "4k3/8/8/8/8/8/8/3RK3 w - - 0 1", true, false},
      // Three-check: only a king gives no check.
      {Variant::ThreeCheck, "4k3/8/8/8/8/8/8/3NK3 w - - 3+3 0 1", true, false},
      // Horde: a single piece of the horde cannot mate a lone king.
      {Variant::Horde, "4k3/8/8/8/8/8/P7/8 w - - 0 1", false, true},
      {Variant::Horde, "4k3/8/8/8/8/8/PP6/8 w - - 0 1", true, true},
      {Variant::Horde, "3rk3/8/8/8/8/8/N7/8 w - - 0 1", true, true},
      // Where a king can always walk, drop or be given away, both sides can win.
      {Variant::KingOfTheHill, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, true},
      {Variant::RacingKings, "8/8/8/8/8/8/k6K/8 w - - 0 1", true, true},
      {Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[] w - - 0 1", true, true},
  };
  for (const Case& c : cases) {
    Board b = board(c.fen, c.variant);
    EXPECT_EQ(b.can_still_win(WHITE), c.white_can_win) << c.fen;
    EXPECT_EQ(b.can_still_win(BLACK), c.black_can_win) << c.fen;
  }
}
