#include "tables/exchange.h"

#include <algorithm>

#include "chess/bitboard.h"
#include "tables/piece_values.h"

namespace tables {

using namespace chess;

namespace {

// The cheapest piece of `side` among the attackers that can take on `to`, or
// SQ_NONE. A king may not take a piece the other side still guards.
Square cheapest_attacker(const Position& pos, Square to, Color side, Bitboard attackers, Bitboard occupied,
                         PieceType& type) {
  attackers &= pos.pieces(side);
  for (PieceType t : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING}) {
    const Bitboard of_type = attackers & pos.pieces(t);
    if (!of_type) continue;
    const Square from = lsb(of_type);
    if (t == KING && pos.attackers_to(to, ~side, occupied ^ square_bb(from))) return SQ_NONE;
    type = t;
    return from;
  }
  return SQ_NONE;
}

}  // namespace

int exchange_value(const Position& pos, Move m) {
  if (m.kind() == CASTLING) return 0;
  const Square to = m.to();
  Bitboard occupied = m.is_drop() ? pos.pieces() : pos.pieces() ^ square_bb(m.from());
  int gain[40];
  int d = 0;
  if (m.kind() == EN_PASSANT) {
    gain[0] = piece_value(PAWN);
    occupied ^= square_bb(make_square(file_of(to), rank_of(m.from())));  // the pawn taken in passing
  } else {
    gain[0] = pos.is_capture(m) ? piece_value(type_of(pos.piece_at(to))) : 0;
  }
  PieceType on_square = m.is_drop() ? m.drop_type() : type_of(pos.piece_at(m.from()));
  const Bitboard diagonal = pos.pieces(BISHOP) | pos.pieces(QUEEN), straight = pos.pieces(ROOK) | pos.pieces(QUEEN);
  // Both sides' pieces that bear on the square; updated as they take in turn.
  Bitboard attackers = pos.attackers_to(to, WHITE, occupied) | pos.attackers_to(to, BLACK, occupied);
  Color side = ~pos.side_to_move();
  for (;;) {
    ++d;
    // What the side to take would win if the piece now on the square fell.
    gain[d] = piece_value(on_square) - gain[d - 1];
    if (std::max(-gain[d - 1], gain[d]) < 0 || d + 1 >= int(std::size(gain))) break;
    PieceType type;
    const Square from = cheapest_attacker(pos, to, side, attackers, occupied, type);
    if (from == SQ_NONE) break;
    occupied ^= square_bb(from);
    // A piece gone from the line may uncover a slider behind it.
    attackers =
        (attackers | (bishop_attacks(to, occupied) & diagonal) | (rook_attacks(to, occupied) & straight)) & occupied;
    on_square = type;
    side = ~side;
  }
  while (--d) gain[d - 1] = -std::max(-gain[d - 1], gain[d]);
  return gain[0];
}

}  // namespace tables
