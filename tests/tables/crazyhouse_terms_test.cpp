/*
 * Builds crazyhouse positions from FEN and asks crazyhouse_king_danger about one king at a time.
 * Pairs of positions pin down only which score is higher, so the weights behind them can change; a
 * quiet position pins the zero point for both colours.
 */
#include <gtest/gtest.h>

#include "tables/crazyhouse_terms.h"
#include "test_boards.h"

namespace tables {
namespace {

using namespace chess;
using testing_support::board_from;

// Pairs of crazyhouse positions where the white king is plainly in more
// danger in the first than in the second.
struct DangerCase {
  const char* what;
  const char* more;
  const char* less;
};

// The brackets hold the pieces in hand, lowercase for Black, so these are drops that threaten the
// white king.
const DangerCase CASES[] = {
    {"empty squares by the king while the other side holds a pawn", "6k1/5ppp/8/8/8/8/5PP1/6K1[p] w - - 0 1",
     "6k1/5ppp/8/8/8/8/5PP1/6K1[] w - - 0 1"},
    {"a queen in the other side's hand", "6k1/5ppp/8/8/8/8/5PP1/6K1[q] w - - 0 1",
     "6k1/5ppp/8/8/8/8/5PP1/6K1[] w - - 0 1"},
    {"the king out in the open rather than behind its pawns", "6k1/5ppp/8/8/4K3/8/5PPP/8[nb] w - - 0 1",
     "6k1/5ppp/8/8/8/8/5PPP/6K1[nb] w - - 0 1"},
    {"an enemy knight bearing on the squares by the king", "6k1/5ppp/8/8/8/4n3/5PPP/6K1[n] w - - 0 1",
     "6k1/5ppp/8/8/8/n7/5PPP/6K1[n] w - - 0 1"},
    {"a knight check by a drop that nothing can take", "6k1/5ppp/8/8/8/8/5P1P/6K1[n] w - - 0 1",
     "6k1/5ppp/8/8/8/5N2/5P1P/6K1[n] w - - 0 1"},
};

TEST(CrazyhouseTerms, KingDangerRisesWithDropsAndOpenSquares) {
  for (const DangerCase& c : CASES) {
    Board more = board_from(c.more, Variant::Crazyhouse), less = board_from(c.less, Variant::Crazyhouse);
    // Strictly greater: a term that stops counting and leaves a pair equal fails here.
    EXPECT_GT(crazyhouse_king_danger(more.position(), WHITE), crazyhouse_king_danger(less.position(), WHITE)) << c.what;
  }
}

TEST(CrazyhouseTerms, NoDangerWithNothingToDropAndNothingAttacking) {
  // Empty hands and intact pawn shelters on both sides.
  Board quiet = board_from("6k1/5ppp/8/8/8/8/5PPP/6K1[] w - - 0 1", Variant::Crazyhouse);
  EXPECT_EQ(crazyhouse_king_danger(quiet.position(), WHITE), 0);
  EXPECT_EQ(crazyhouse_king_danger(quiet.position(), BLACK), 0);
}

}  // namespace
}  // namespace tables
