// One winning idea per variant: the search must find it and see it as a win.
#include <gtest/gtest.h>

#include "chess/uci.h"
#include "tables/search.h"
#include "tables/tables.h"
#include "test_boards.h"

namespace tables {
namespace {

using namespace chess;
using testing_support::board_from;

struct Tactic {
  const char* name;
  Variant variant;
  const char* fen;
  int moves_to_win;       // in the winner's moves
  const char* only_move;  // the one winning move, or "" when several win
};

SearchReport search_to_depth(const Board& board, int depth, bool with_history = false) {
  SearchLimits limits;
  limits.max_depth = depth;
  return search(board.position(), limits, with_history ? history_keys(board) : std::vector<std::uint64_t>{});
}

// Plays the side to move's search move and the opponent's best defence until
// the game ends, and returns its outcome.
Outcome play_out(Board board, int max_plies) {
  for (int i = 0; i < max_plies && !board.outcome().over(); ++i) {
    SearchReport report = search_to_depth(board, 6, true);
    if (report.best.is_null() || !board.push(report.best)) break;
  }
  return board.outcome();
}

const Tactic TACTICS[] = {
    // The pawn next to the king is taken: the blast takes the king with it.
    {"atomic blows up the king", Variant::Atomic, "k7/1p6/8/8/8/8/8/K6Q w - - 0 1", 1, "h1b7"},
    // Two steps to the centre, and nothing can stop the king.
    {"king of the hill walks to the centre", Variant::KingOfTheHill, "k7/8/8/8/8/8/2K5/8 w - - 0 1", 2, ""},
    // White is two ranks from home, black six.
    {"racing kings wins the race", Variant::RacingKings, "8/8/4K3/8/8/8/k7/8 w - - 0 1", 2, ""},
    // Two checks given; the rook's check along the eighth rank is the third.
    {"three-check gives the third check", Variant::ThreeCheck, "4k3/8/8/8/8/8/q7/4K2R w - - 1+3 0 1", 1, "h1h8"},
    // A rook dropped on the back rank mates behind the king's own pawns.
    {"crazyhouse mates with a drop", Variant::Crazyhouse, "6k1/5ppp/8/8/8/8/8/6K1[R] w - - 0 1", 1, ""},
    // Offering the last rook: black must take it, and white has nothing left.
    {"suicide gives its last piece away", Variant::Suicide, "8/8/8/8/8/8/1r6/R7 w - - 0 1", 1, ""},
    // The queen takes the horde's last pawn.
    {"horde loses its last pawn", Variant::Horde, "4k3/8/8/8/8/3P4/4q3/8 b - - 0 1", 1, "e2d3"},
};

TEST(VariantTactics, SearchFindsTheWinAndItsDistance) {
  for (const Tactic& t : TACTICS) {
    SCOPED_TRACE(t.name);
    Board board = board_from(t.fen, t.variant);
    SearchReport report = search_to_depth(board, 6);
    ASSERT_TRUE(board.is_legal(report.best));
    if (*t.only_move) {
      EXPECT_EQ(move_to_uci(board.position(), report.best), t.only_move);
    }
    ASSERT_TRUE(is_mate_score(report.score)) << report.score;
    EXPECT_EQ(moves_to_mate(report.score), t.moves_to_win);
    const Winner mover = board.side_to_move() == WHITE ? Winner::White : Winner::Black;
    Outcome end = play_out(board, 2 * t.moves_to_win);
    EXPECT_TRUE(end.over());
    EXPECT_EQ(end.winner, mover) << outcome_reason_text(end.reason);
  }
}

// Wins one move past the horizon: at depth 1 they lie in quiescence, which
// must still try the move that ends the game.
TEST(VariantTactics, AWinJustPastTheHorizonIsSeen) {
  struct Case {
    const char* name;
    Variant variant;
    const char* fen;
    int moves_to_win;  // in the winner's moves; negative where the side to move loses
  };
  const Case cases[] = {
      // Black has given two checks; whatever white plays, the knight steps
      // off the long diagonal and the bishop gives the third.
      {"a discovered third check", Variant::ThreeCheck, "b3k3/8/8/3n4/8/7p/P6P/6BK w - - 3+1 0 1", -1},
      // Black's king is a step from the hill, white's far away.
      {"a king's step onto the hill", Variant::KingOfTheHill, "8/8/8/8/2k5/8/8/K7 w - - 0 1", -1},
      // Black's king is a step from the last rank, white's at the first.
      {"a king's step onto the last rank", Variant::RacingKings, "8/k7/8/8/8/8/8/7K w - - 0 1", -1},
      // The rook offered must be taken: a capture allows no other move.
      {"a forced capture of the last piece", Variant::Suicide, "8/8/8/8/8/8/1r6/R7 w - - 0 1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board = board_from(c.fen, c.variant);
    SearchReport report = search_to_depth(board, 1);
    ASSERT_TRUE(is_mate_score(report.score)) << report.score;
    EXPECT_EQ(moves_to_mate(report.score), c.moves_to_win);
  }
}

// Suicide: when a capture is possible every move the search gives is one,
// even where taking loses.
TEST(VariantTactics, SuicideSearchRespectsForcedCaptures) {
  const char* fens[] = {
      "8/8/8/8/3p4/4P3/8/8 w - - 0 1",   // the only move takes the pawn
      "8/8/8/1n6/8/3B4/8/R7 w - - 0 1",  // the bishop must take the knight
      "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w - - 0 2",
  };
  for (const char* fen : fens) {
    Board board = board_from(fen, Variant::Suicide);
    SearchReport report = search_to_depth(board, 5);
    ASSERT_TRUE(board.is_legal(report.best)) << fen;
    EXPECT_TRUE(board.is_capture(report.best)) << fen << ": " << move_to_uci(board.position(), report.best);
  }
}

}  // namespace
}  // namespace tables
