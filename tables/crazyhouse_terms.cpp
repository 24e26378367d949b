#include "tables/crazyhouse_terms.h"

#include <algorithm>

#include "chess/bitboard.h"
#include "tables/attacks.h"
#include "tables/piece_values.h"

namespace tables {

using namespace chess;

namespace {

constexpr PieceType DROPPABLE[] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN};

// How much a piece in hand adds to an attack on a king, and how much a check
// it can give by a drop weighs.
int attack_weight(PieceType t) {
  switch (t) {
    case PAWN: return 1;
    case KNIGHT: return 3;
    case BISHOP: return 2;
    case ROOK: return 3;
    case QUEEN: return 5;
    default: return 0;
  }
}

int sided(Color c, int score) { return c == WHITE ? score : -score; }

}  // namespace

int crazyhouse_king_danger(const Position& pos, Color c) {
  const Square k = pos.king_square(c);
  if (k == SQ_NONE) return 0;
  const Color them = ~c;
  const Bitboard occupied = pos.pieces();
  const Bitboard ours = attacked_by_pieces(pos, c), theirs = attacked_by(pos, them);
  const Bitboard zone = king_attacks(k);

  int hand = 0;
  for (PieceType t : DROPPABLE) hand += pos.pocket_count(them, t) * attack_weight(t);

  int units = 2 * popcount(zone & theirs) + 3 * popcount(zone & theirs & ~ours);
  // Empty squares by the king that no piece of ours guards invite drops.
  units += popcount(zone & ~occupied & ~ours) * std::min(hand, 6) / 2;
  // Checks by a drop on a square we cannot take back on (the king may take
  // only what is not supported).
  const Bitboard safe = ~occupied & ~ours & (~zone | theirs);
  for (PieceType t : DROPPABLE) {
    if (!pos.pocket_count(them, t)) continue;
    const Bitboard from = t == PAWN ? pawn_attacks(c, k) : attacks_of(t, k, occupied);
    units += (attack_weight(t) + 1) * popcount(from & safe);
  }
  return std::min(units * units * 3 / 2, 2400);
}

// Pieces in hand are worth more than on the board: they land anywhere.
int crazyhouse_terms(const Position& pos) {
  int white = 0;
  for (Color c : {WHITE, BLACK}) {
    int hand = 0;
    for (PieceType t : DROPPABLE) hand += pos.pocket_count(c, t) * (piece_value(t, Variant::Crazyhouse) + 20);
    white += sided(c, hand - crazyhouse_king_danger(pos, c));
  }
  return white;
}

}  // namespace tables
