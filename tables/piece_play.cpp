#include "tables/piece_play.h"

#include <algorithm>

#include "chess/bitboard.h"

namespace tables {

using namespace chess;

namespace {

constexpr PieceType PIECES[] = {KNIGHT, BISHOP, ROOK, QUEEN};

// What each side's pieces reach, by the kind of piece.
struct Reach {
  Bitboard by[PIECE_TYPE_NB]{};
  Bitboard all = 0;
};

Reach reach_of(const Position& pos, Color c) {
  Reach r;
  const Bitboard occupied = pos.pieces();
  r.by[PAWN] = pawn_attacks_bb(c, pos.pieces(c, PAWN));
  for (PieceType t : PIECES)
    for (Bitboard b = pos.pieces(c, t); b;) r.by[t] |= attacks_of(t, pop_lsb(b), occupied);
  const Square k = pos.king_square(c);
  if (k != SQ_NONE) r.by[KING] = king_attacks(k);
  for (PieceType t : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING}) r.all |= r.by[t];
  return r;
}

int mobility_weight(PieceType t, int endgame) {
  switch (t) {
    case KNIGHT: return 4;
    case BISHOP: return 5;
    case ROOK: return 2 + 2 * endgame / 256;
    default: return 1 + endgame / 256;
  }
}

// Weight of a piece that reaches the squares around the enemy king.
int attack_weight(PieceType t) { return t == QUEEN ? 5 : t == ROOK ? 3 : 2; }

int open_files(const Position& pos, Color c, int endgame) {
  const Bitboard own_pawns = pos.pieces(c, PAWN), all_pawns = pos.pieces(PAWN);
  int score = 0;
  for (Bitboard b = pos.pieces(c, ROOK); b;) {
    const Bitboard file = file_bb(file_of(pop_lsb(b)));
    if (!(file & all_pawns)) score += 25 - 15 * endgame / 256;
    else if (!(file & own_pawns)) score += 12 - 6 * endgame / 256;
  }
  return score;
}

// Enemy pieces attacked by a lesser piece of ours, or attacked and not
// guarded at all: most of them must move or be lost.
int threats(const Position& pos, Color c, const Reach& ours, const Reach& theirs) {
  const Color them = ~c;
  const Bitboard pieces = pos.pieces(them) & ~pos.pieces(PAWN) & ~pos.pieces(KING);
  int score = 45 * popcount(ours.by[PAWN] & pieces);
  const Bitboard minors = ours.by[KNIGHT] | ours.by[BISHOP];
  score += 30 * popcount(minors & (pos.pieces(them, ROOK) | pos.pieces(them, QUEEN)));
  score += 30 * popcount(ours.by[ROOK] & pos.pieces(them, QUEEN));
  const Bitboard loose = ours.all & ~theirs.all;
  score += 30 * popcount(loose & pieces) + 10 * popcount(loose & pos.pieces(them, PAWN));
  return score;
}

// Pieces of ours that reach the enemy king's surroundings: one alone is
// seldom dangerous, several together grow fast.
int king_attack(const Position& pos, Color c, int endgame) {
  const Square k = pos.king_square(~c);
  if (k == SQ_NONE || !pos.pieces(c, QUEEN)) return 0;
  const Bitboard zone = king_attacks(k) | square_bb(k);
  const Bitboard occupied = pos.pieces();
  int attackers = 0, units = 0;
  for (PieceType t : PIECES)
    for (Bitboard b = pos.pieces(c, t); b;) {
      const Bitboard hits = attacks_of(t, pop_lsb(b), occupied) & zone;
      if (!hits) continue;
      ++attackers;
      units += attack_weight(t) * popcount(hits);
    }
  if (attackers < 2) return 0;
  return std::min(units * units / 3, 500) * (256 - endgame) / 256;
}

}  // namespace

int piece_play(const Position& pos, Color c, int endgame, bool with_king_attack) {
  const Reach ours = reach_of(pos, c), theirs = reach_of(pos, ~c);
  const Bitboard occupied = pos.pieces(), own = pos.pieces(c);
  // Squares an enemy pawn guards are no room for a piece.
  const Bitboard room = ~own & ~theirs.by[PAWN];
  int score = 0;
  for (PieceType t : PIECES) {
    const int weight = mobility_weight(t, endgame);
    for (Bitboard b = pos.pieces(c, t); b;) score += weight * popcount(attacks_of(t, pop_lsb(b), occupied) & room);
  }
  score += open_files(pos, c, endgame) + threats(pos, c, ours, theirs);
  if (with_king_attack) score += king_attack(pos, c, endgame);
  return score;
}

}  // namespace tables
