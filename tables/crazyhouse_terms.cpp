#include "tables/crazyhouse_terms.h"

#include <algorithm>

#include "chess/bitboard.h"
#include "tables/attacks.h"

namespace tables {

using namespace chess;

namespace {

constexpr PieceType DROPPABLE[] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN};

// Fitted with the crazyhouse set of the common weights (eval_weights.cpp),
// on positions from played games, to the win chances a deeper search gives
// them, and taken halfway as that set was (bench/TUNING.md). The weight of an
// attack next to the king stays as in chess, so that a quiet move near a king
// does not swing the score by hundreds. Having the move counts for much: it
// may be a drop anywhere.
constexpr CrazyhouseWeights WEIGHTS = {
    .room = {0, 0, 22, 30, 20, 10, 0},
    .zone_attack = 8,
    .hand = {0, 110, 314, 320, 484, 606, 0},
    .zone_attacked = 2,
    .zone_unguarded = 2,
    .invite = 45,
    .hand_cap = 7,
    .hand_attack = {0, 3, 2, 1, 3, 4, 0},
    .drop_check = {0, 6, 8, 4, 4, 5, 0},
    .danger_scale = 90,
    .danger_cap = 1800,
    .tempo = 63,
};

int sided(Color c, int score) { return c == WHITE ? score : -score; }

}  // namespace

const CrazyhouseWeights& crazyhouse_weights() { return WEIGHTS; }

int crazyhouse_king_danger(const Position& pos, Color c) {
  const Square k = pos.king_square(c);
  if (k == SQ_NONE) return 0;
  const CrazyhouseWeights& w = crazyhouse_weights();
  const Color them = ~c;
  const Bitboard occupied = pos.pieces();
  const Bitboard ours = attacked_by_pieces(pos, c), theirs = attacked_by(pos, them);
  const Bitboard zone = king_attacks(k);

  int hand = 0;
  for (PieceType t : DROPPABLE) hand += pos.pocket_count(them, t) * w.hand_attack[t];

  int units = w.zone_attacked * popcount(zone & theirs) + w.zone_unguarded * popcount(zone & theirs & ~ours);
  // Empty squares by the king that no piece of ours guards invite drops.
  units += popcount(zone & ~occupied & ~ours) * std::min(hand, w.hand_cap) * w.invite / 100;
  // Checks by a drop on a square we cannot take back on (the king may take
  // only what is not supported).
  const Bitboard safe = ~occupied & ~ours & (~zone | theirs);
  for (PieceType t : DROPPABLE) {
    if (!pos.pocket_count(them, t)) continue;
    const Bitboard from = t == PAWN ? pawn_attacks(c, k) : attacks_of(t, k, occupied);
    units += w.drop_check[t] * popcount(from & safe);
  }
  return std::min(units * units * w.danger_scale / 64, w.danger_cap);
}

// Pieces in hand are worth more than on the board: they land anywhere.
int crazyhouse_terms(const Position& pos) {
  const CrazyhouseWeights& w = crazyhouse_weights();
  int white = 0;
  for (Color c : {WHITE, BLACK}) {
    int hand = 0;
    for (PieceType t : DROPPABLE) hand += pos.pocket_count(c, t) * w.hand[t];
    white += sided(c, hand - crazyhouse_king_danger(pos, c));
  }
  return white;
}

}  // namespace tables
