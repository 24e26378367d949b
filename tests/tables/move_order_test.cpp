#include <gtest/gtest.h>

#include <set>

#include "tables/move_order.h"
#include "test_boards.h"

namespace tables {
namespace {

using namespace chess;
using testing_support::board_from;

// Orders the moves as a node does before any move has refuted anything.
void fill_without_history(const Position& pos, const MoveList& list, Move table_move, OrderedMoves& ordered) {
  MoveHistory history;
  history.clear();
  ordered.fill(pos, search_policy(pos.variant()), list, table_move, history, 0);
}

// A crazyhouse middle game with full pockets: far more moves than are picked
// one by one, so the rest are handed out after one sort.
TEST(MoveOrder, HandsOutEveryMoveOnceTableMoveThenCapturesThenQuietMoves) {
  Board board = board_from("r1bqk2r/ppp2ppp/2n2n2/3pp3/1b1PP3/2N2N2/PPP2PPP/R1BQKB1R[QRBNPqrbnp] w KQkq - 0 1",
                           Variant::Crazyhouse);
  const Position& pos = board.position();
  MoveList list;
  generate_legal_moves(pos, list);
  ASSERT_GT(list.size(), 100);
  const Move table_move = list[list.size() - 1];
  ASSERT_FALSE(pos.is_capture(table_move));
  OrderedMoves ordered;
  fill_without_history(pos, list, table_move, ordered);

  std::set<std::uint16_t> seen;
  bool quiet_seen = false;
  int handed = 0;
  for (Move m = ordered.next(); !m.is_null(); m = ordered.next(), ++handed) {
    if (handed == 0) {
      EXPECT_EQ(m, table_move);
    }
    EXPECT_TRUE(list.contains(m));
    EXPECT_TRUE(seen.insert(m.raw()).second) << "handed out twice: " << m.raw();
    if (handed == 0) continue;
    if (pos.is_capture(m))
      EXPECT_FALSE(quiet_seen) << "a capture after a quiet move";
    else
      quiet_seen = true;
  }
  EXPECT_EQ(handed, list.size());
}

// In crazyhouse an attack on the king starts with a check, most often by a
// drop: the quiet moves that give one are tried before the other quiet moves.
TEST(MoveOrder, CrazyhouseTriesQuietChecksBeforeOtherQuietMoves) {
  Board board =
      board_from("r1bq1rk1/ppp2ppp/2n2n2/3pp3/1b1PP3/2N2N2/PPP2PPP/R1BQKB1R[QNPrbp] w KQ - 0 1", Variant::Crazyhouse);
  const Position& pos = board.position();
  MoveList list;
  generate_legal_moves(pos, list);
  OrderedMoves ordered;
  fill_without_history(pos, list, Move::null(), ordered);

  int checks = 0, others = 0;
  for (Move m = ordered.next(); !m.is_null(); m = ordered.next()) {
    if (pos.is_capture(m)) continue;
    if (checks_directly(pos, m)) {
      ++checks;
      EXPECT_EQ(others, 0) << "a check after a quiet move that gives none: " << m.raw();
    } else {
      ++others;
    }
  }
  EXPECT_GE(checks, 3);  // N@e7 and N@h6 among them
  EXPECT_GT(others, 50);
}

}  // namespace
}  // namespace tables
