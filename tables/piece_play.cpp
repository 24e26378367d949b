#include "tables/piece_play.h"

#include <algorithm>

#include "chess/bitboard.h"

namespace tables {

using namespace chess;

namespace {

constexpr PieceType PIECES[] = {KNIGHT, BISHOP, ROOK, QUEEN};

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

// What one side's pieces reach, by the kind of piece, and what that is worth
// in room to move and in weight on the enemy king.
struct Reach {
  Bitboard by[PIECE_TYPE_NB]{};
  Bitboard all = 0;
  int room = 0;
  int king_attackers = 0;
  int king_units = 0;
};

Reach reach_of(const Position& pos, Color c, Bitboard enemy_pawn_guard, int endgame) {
  Reach r;
  const Bitboard occupied = pos.pieces();
  // Squares an enemy pawn guards are no room for a piece.
  const Bitboard room = ~pos.pieces(c) & ~enemy_pawn_guard;
  const Square their_king = pos.king_square(~c);
  const Bitboard zone = their_king == SQ_NONE ? 0 : king_attacks(their_king) | square_bb(their_king);
  r.by[PAWN] = pawn_attacks_bb(c, pos.pieces(c, PAWN));
  for (PieceType t : PIECES) {
    const int weight = mobility_weight(t, endgame);
    for (Bitboard b = pos.pieces(c, t); b;) {
      const Bitboard reach = attacks_of(t, pop_lsb(b), occupied);
      r.by[t] |= reach;
      r.room += weight * popcount(reach & room);
      if (const Bitboard hits = reach & zone) {
        ++r.king_attackers;
        r.king_units += attack_weight(t) * popcount(hits);
      }
    }
  }
  const Square k = pos.king_square(c);
  if (k != SQ_NONE) r.by[KING] = king_attacks(k);
  for (PieceType t : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING}) r.all |= r.by[t];
  return r;
}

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

// One piece near the enemy king is seldom dangerous; several together, with
// the queen among them, grow fast. In three-check any piece that reaches the
// king threatens a check that counts, queen or not, and as much with few
// pieces left as with many.
int king_attack(const Position& pos, Color c, const Reach& ours, int endgame) {
  if (pos.variant() == Variant::ThreeCheck) return std::min(ours.king_units * ours.king_units / 3, 500);
  if (!pos.pieces(c, QUEEN) || ours.king_attackers < 2) return 0;
  return std::min(ours.king_units * ours.king_units / 3, 500) * (256 - endgame) / 256;
}

}  // namespace

int piece_play(const Position& pos, int endgame, bool with_king_attack) {
  const Reach white = reach_of(pos, WHITE, pawn_attacks_bb(BLACK, pos.pieces(BLACK, PAWN)), endgame);
  const Reach black = reach_of(pos, BLACK, white.by[PAWN], endgame);
  int score = white.room - black.room;
  score += open_files(pos, WHITE, endgame) - open_files(pos, BLACK, endgame);
  score += threats(pos, WHITE, white, black) - threats(pos, BLACK, black, white);
  if (with_king_attack) score += king_attack(pos, WHITE, white, endgame) - king_attack(pos, BLACK, black, endgame);
  return score;
}

}  // namespace tables
