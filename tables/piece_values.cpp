#include "tables/piece_values.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace tables {

using namespace chess;

int piece_value(PieceType t) {
  switch (t) {
    case PAWN: return 100;
    case KNIGHT: return 320;
    case BISHOP: return 330;
    case ROOK: return 500;
    case QUEEN: return 900;
    default: return 0;
  }
}

int piece_value(PieceType t, Variant variant) {
  if (variant != Variant::Crazyhouse) return piece_value(t);
  switch (t) {
    case PAWN: return 100;
    case KNIGHT: return 230;
    case BISHOP: return 240;
    case ROOK: return 330;
    case QUEEN: return 520;
    default: return 0;
  }
}

int centre_distance(Square s) {
  // Distance of a file or rank index to the nearer of the two middle ones (3 or 4).
  auto off = [](int i) { return i < 3 ? 3 - i : i > 4 ? i - 4 : 0; };
  return std::max(off(file_of(s)), off(rank_of(s)));
}

namespace {

// A square's bonus for a piece, in parts that do not depend on how far the
// game has gone: worked out once, since every evaluation asks for every piece.
struct SquareParts {
  std::int16_t fixed = 0;    // all pieces but the king; a pawn's part that never changes
  std::int16_t advance = 0;  // a pawn's steps from its second rank
  std::int16_t shelter = 0;  // the king while pieces are about
  std::int16_t active = 0;   // the king once they are gone
};

SquareParts parts_of(PieceType t, Color c, Square s) {
  const int rank = relative_rank(c, s);
  const int file = file_of(s);
  const int central = 3 - centre_distance(s);  // 3 on the centre, 0 on the rim
  SquareParts p;
  switch (t) {
    case PAWN: {
      // Advance, most of all in the middle files and in the endgame.
      const int middle_file = (file == 3 || file == 4) ? 8 : (file == 2 || file == 5) ? 4 : 0;
      p.advance = std::int16_t(rank <= 1 ? 0 : rank - 1);
      p.fixed = std::int16_t(rank >= 2 && rank <= 4 ? middle_file : 0);
      break;
    }
    case KNIGHT: p.fixed = std::int16_t(central * 12 - 15); break;
    case BISHOP: p.fixed = std::int16_t(central * 6 - 5); break;
    case ROOK: p.fixed = rank == 6 ? 15 : 0; break;
    case QUEEN: p.fixed = std::int16_t(central * 3); break;
    case KING:
      // Tucked away on its own side while pieces are about, walking to the
      // centre once they are gone.
      p.shelter = std::int16_t(rank == 0 ? (file <= 2 || file >= 6 ? 25 : 5) : -15 * rank);
      p.active = std::int16_t(central * 12 - 10);
      break;
    default: break;
  }
  return p;
}

using SquareTable = std::array<std::array<std::array<SquareParts, 64>, 2>, PIECE_TYPE_NB>;

SquareTable make_square_table() {
  SquareTable all{};
  for (PieceType type : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING})
    for (Color side : {WHITE, BLACK})
      for (Square sq = 0; sq < 64; ++sq) all[type][side][sq] = parts_of(type, side, sq);
  return all;
}

const SquareTable square_table = make_square_table();

}  // namespace

int square_bonus(PieceType t, Color c, Square s, int endgame) {
  const SquareParts& p = square_table[t][c][s];
  if (t == PAWN) return p.fixed + p.advance * (4 + 6 * endgame / 256);
  if (t == KING) return (p.shelter * (256 - endgame) + p.active * endgame) / 256;
  return p.fixed;
}

}  // namespace tables
