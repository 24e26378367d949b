/*
 * Unites the squares attacked by one side's pieces into a single bitboard, with or without its
 * king.
 */
#include "tables/attacks.h"

#include "chess/bitboard.h"

namespace tables {

using namespace chess;

Bitboard attacked_by_pieces(const Position& pos, Color c) {
  const Bitboard occupied = pos.pieces();
  Bitboard out = pawn_attacks_bb(c, pos.pieces(c, PAWN));
  for (PieceType t : {KNIGHT, BISHOP, ROOK, QUEEN})
    for (Bitboard b = pos.pieces(c, t); b;) out |= attacks_of(t, pop_lsb(b), occupied);
  return out;
}

Bitboard attacked_by(const Position& pos, Color c) {
  const Square k = pos.king_square(c);
  // A side may have no king, and then the other pieces alone count.
  return attacked_by_pieces(pos, c) | (k == SQ_NONE ? 0 : king_attacks(k));
}

}  // namespace tables
