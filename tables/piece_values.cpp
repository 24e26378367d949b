#include "tables/piece_values.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace tables {

using namespace chess;

namespace {

// Steps from s to the nearest of the four centre squares (0 on the centre).
constexpr int centre_distance(Square s) {
  // Distance of a file or rank index to the nearer of the two middle ones (3 or 4).
  auto off = [](int i) { return i < 3 ? 3 - i : i > 4 ? i - 4 : 0; };
  return std::max(off(file_of(s)), off(rank_of(s)));
}

// Built while the program is compiled, so it is ready before any code runs.
constexpr detail::SquareParts parts_of(PieceType t, Color c, Square s) {
  const int rank = relative_rank(c, s);
  const int file = file_of(s);
  const int central = 3 - centre_distance(s);  // 3 on the centre, 0 on the rim
  detail::SquareParts p;
  switch (t) {
    case PAWN: {
      // Advance, most of all in the middle files and in the endgame.
      const int middle_file = (file == 3 || file == 4) ? 8 : (file == 2 || file == 5) ? 4 : 0;
      p.advance = std::int16_t(rank <= 1 ? 0 : rank - 1);
      p.fixed = std::int16_t(rank >= 2 && rank <= 4 ? middle_file : 0);
      break;
    }
    case KNIGHT:
      p.fixed = std::int16_t(central * 12 - 15);
      break;
    case BISHOP:
      p.fixed = std::int16_t(central * 6 - 5);
      break;
    case ROOK:
      p.fixed = rank == 6 ? 15 : 0;
      break;
    case QUEEN:
      p.fixed = std::int16_t(central * 3);
      break;
    case KING:
      // Tucked away on its own side while pieces are about, walking to the
      // centre once they are gone.
      p.shelter = std::int16_t(rank == 0 ? (file <= 2 || file >= 6 ? 25 : 5) : -15 * rank);
      p.active = std::int16_t(central * 12 - 10);
      break;
    default:
      break;
  }
  return p;
}

constexpr detail::SquareTable make_square_table() {
  detail::SquareTable all{};
  for (PieceType type : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING})
    for (Color side : {WHITE, BLACK})
      for (Square sq = 0; sq < 64; ++sq) all[type][side][sq] = parts_of(type, side, sq);
  return all;
}

}  // namespace

namespace detail {
constexpr SquareTable square_table = make_square_table();
}  // namespace detail

}  // namespace tables
