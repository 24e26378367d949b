#include "tables/piece_values.h"

#include <algorithm>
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

int square_bonus(PieceType t, Color c, Square s, int endgame) {
  const int rank = relative_rank(c, s);
  const int file = file_of(s);
  const int central = 3 - centre_distance(s);  // 3 on the centre, 0 on the rim
  switch (t) {
    case PAWN: {
      // Advance, most of all in the middle files and in the endgame.
      int middle_file = (file == 3 || file == 4) ? 8 : (file == 2 || file == 5) ? 4 : 0;
      int advance = rank <= 1 ? 0 : (rank - 1) * (4 + 6 * endgame / 256);
      return advance + (rank >= 2 && rank <= 4 ? middle_file : 0);
    }
    case KNIGHT: return central * 12 - 15;
    case BISHOP: return central * 6 - 5;
    case ROOK: return rank == 6 ? 15 : 0;
    case QUEEN: return central * 3;
    case KING: {
      // Tucked away on its own side while pieces are about, walking to the
      // centre once they are gone.
      int shelter = rank == 0 ? (file <= 2 || file >= 6 ? 25 : 5) : -15 * rank;
      int active = central * 12 - 10;
      return (shelter * (256 - endgame) + active * endgame) / 256;
    }
    default: return 0;
  }
}

}  // namespace tables
