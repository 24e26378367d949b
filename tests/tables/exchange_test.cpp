#include <gtest/gtest.h>

#include "chess/uci.h"
#include "tables/exchange.h"
#include "test_boards.h"

namespace tables {
namespace {

using namespace chess;
using testing_support::board_from;

struct ExchangeCase {
  const char* fen;
  const char* move;
  int value;
};

TEST(Exchange, CountsEveryRecaptureCheapestFirst) {
  const ExchangeCase cases[] = {
      // A pawn nobody guards.
      {"4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", 100},
      // A guarded pawn taken by a rook: the rook is lost for it.
      {"4k3/8/4p3/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", 100 - 500},
      // Two rooks behind each other against one guard: the second one retakes.
      {"3rk3/8/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 100},
      // A rook behind a rook that only retakes later: once the front one has
      // gone, the one behind wins the last exchange, so taking with the knight
      // wins the pawn (without it the knight would be lost).
      {"3r3k/8/5n2/3p4/8/2N5/3R4/3R2K1 w - - 0 1", "c3d5", 100},
      // A knight taking a pawn guarded by a pawn.
      {"4k3/8/2p5/3p4/8/4N3/8/4K3 w - - 0 1", "e3d5", 100 - 320},
      // A pawn taking a queen, whatever follows.
      {"4k3/8/2q5/3P4/8/8/8/4K3 w - - 0 1", "d5c6", 900},
      // The king retakes a rook it can reach...
      {"8/8/4k3/4p3/8/8/8/4RK2 w - - 0 1", "e1e5", 100 - 500},
      // ...but not one that another piece still guards.
      {"8/8/4k3/4p3/8/8/1B6/4RK2 w - - 0 1", "e1e5", 100},
      // In passing: the pawn taken is not on the square moved to.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100},
      // A drop takes nothing.
      {"4k3/8/8/8/8/8/8/4K3[N] w - - 0 1", "N@d4", 0},
      // A piece dropped where a pawn takes it is lost.
      {"4k3/8/8/4p3/8/8/8/4K3[N] w - - 0 1", "N@d4", -320},
  };
  for (const ExchangeCase& c : cases) {
    const Variant v = std::string(c.move).find('@') != std::string::npos ? Variant::Crazyhouse : Variant::Standard;
    Board board = board_from(c.fen, v);
    Move m;
    ASSERT_EQ(parse_uci_move(board.position(), c.move, m), MoveParse::Ok) << c.fen << ' ' << c.move;
    EXPECT_EQ(exchange_value(board.position(), m), c.value) << c.fen << ' ' << c.move;
  }
}

}  // namespace
}  // namespace tables
