// The squares the game clears after an atomic capture must be exactly the ones
// the rules library's explosion destroys.
#include <gtest/gtest.h>

#include <algorithm>

#include "chess/xorshift.h"
#include "tables/tables.h"
#include "test_boards.h"

namespace tables {
namespace {

using namespace chess;
using testing_support::board_from;
using testing_support::snapshot;

TEST(SurroundingSquares, SparesPawnsAndTheCaptureSquare) {
  // Capture on d4: c3 knight, c5 bishop, e5 black rook go; pawns on d3, e3 stay.
  Board board = board_from("4k3/8/8/2b1r3/3n4/2NPP3/8/3QK3 w - - 0 1", Variant::Atomic);
  EXPECT_EQ(surrounding_squares(board, parse_square("d4")),
            (std::vector<Square>{parse_square("c3"), parse_square("c5"), parse_square("e5")}));
  EXPECT_TRUE(surrounding_squares(board, parse_square("a8")).empty());
  EXPECT_TRUE(surrounding_squares(board, SQ_NONE).empty());
  EXPECT_TRUE(surrounding_squares(board, -1).empty());
}

// Many positions from random atomic games: before each capture the listed
// squares, less the capturing piece's origin, are the pieces the move's
// description destroys; after the capture all of them stand empty.
TEST(SurroundingSquares, AgreeWithTheRulesOnRandomAtomicGames) {
  Xorshift64Star random{0xa70a11cu};
  int captures = 0;
  for (int game = 0; game < 60; ++game) {
    Board board(Variant::Atomic);
    for (int ply = 0; ply < 150 && !board.outcome().over(); ++ply) {
      MoveList moves = board.legal_moves();
      if (moves.empty()) break;
      for (Move m : moves) {
        if (!board.is_capture(m)) continue;
        ++captures;
        const Square to = m.to();
        const std::string before = snapshot(board);
        std::vector<Square> listed = surrounding_squares(board, to);
        EXPECT_EQ(snapshot(board), before);
        std::erase(listed, m.from());
        auto d = board.describe(m);
        ASSERT_TRUE(d);
        ASSERT_FALSE(d->destroyed.empty());
        EXPECT_EQ(d->destroyed.back().square, to);
        std::vector<Square> destroyed;
        for (size_t i = 0; i + 1 < d->destroyed.size(); ++i) destroyed.push_back(d->destroyed[i].square);
        EXPECT_EQ(listed, destroyed) << board.fen() << " " << board.uci(m);
        Board after = board;
        after.push(m);
        for (Square s : surrounding_squares(board, to)) EXPECT_EQ(after.piece_at(s), NO_PIECE) << after.fen();
      }
      board.push(moves[int(random.next() % unsigned(moves.size()))]);
    }
  }
  EXPECT_GT(captures, 1000);
}

}  // namespace
}  // namespace tables
