#include "tables/piece_play.h"

#include <algorithm>

#include "chess/bitboard.h"
#include "tables/eval_weights.h"

namespace tables {

using namespace chess;

namespace {

constexpr PieceType PIECES[] = {KNIGHT, BISHOP, ROOK, QUEEN};

int mobility_weight(const EvalWeights& w, PieceType t, int endgame) {
  switch (t) {
    case KNIGHT:
      return w.knight_room;
    case BISHOP:
      return w.bishop_room;
    case ROOK:
      return w.rook_room + 2 * endgame / 256;
    default:
      return w.queen_room + endgame / 256;
  }
}

// Weight of a piece that reaches the squares around the enemy king.
int attack_weight(const EvalWeights& w, PieceType t) {
  return t == QUEEN ? w.queen_attack : t == ROOK ? w.rook_attack : w.minor_attack;
}

// What one side's pieces reach, by the kind of piece, and what that is worth
// in room to move and in weight on the enemy king.
struct Reach {
  Bitboard by[PIECE_TYPE_NB]{};
  Bitboard all = 0;
  int room = 0;
  int king_attackers = 0;
  int king_units = 0;
};

Reach reach_of(const Position& pos, const EvalWeights& w, Color c, Bitboard enemy_pawn_guard, int endgame) {
  Reach r;
  const Bitboard occupied = pos.pieces();
  // Squares an enemy pawn guards are no room for a piece.
  const Bitboard room = ~pos.pieces(c) & ~enemy_pawn_guard;
  const Square their_king = pos.king_square(~c);
  const Bitboard zone = their_king == SQ_NONE ? 0 : king_attacks(their_king) | square_bb(their_king);
  r.by[PAWN] = pawn_attacks_bb(c, pos.pieces(c, PAWN));
  for (PieceType t : PIECES) {
    const int weight = mobility_weight(w, t, endgame);
    for (Bitboard b = pos.pieces(c, t); b;) {
      const Bitboard reach = attacks_of(t, pop_lsb(b), occupied);
      r.by[t] |= reach;
      r.room += weight * popcount(reach & room);
      if (const Bitboard hits = reach & zone) {
        ++r.king_attackers;
        r.king_units += attack_weight(w, t) * popcount(hits);
      }
    }
  }
  const Square k = pos.king_square(c);
  if (k != SQ_NONE) r.by[KING] = king_attacks(k);
  for (PieceType t : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING}) r.all |= r.by[t];
  return r;
}

int open_files(const Position& pos, const EvalWeights& w, Color c, int endgame) {
  const Bitboard own_pawns = pos.pieces(c, PAWN), all_pawns = pos.pieces(PAWN);
  int score = 0;
  for (Bitboard b = pos.pieces(c, ROOK); b;) {
    const Bitboard file = file_bb(file_of(pop_lsb(b)));
    if (!(file & all_pawns))
      score += w.open_file - 15 * endgame / 256;
    else if (!(file & own_pawns))
      score += w.half_open_file - 6 * endgame / 256;
  }
  return score;
}

// Enemy pieces attacked by a lesser piece of ours, or attacked and not
// guarded at all: most of them must move or be lost.
int threats(const Position& pos, const EvalWeights& w, Color c, const Reach& ours, const Reach& theirs) {
  const Color them = ~c;
  const Bitboard pieces = pos.pieces(them) & ~pos.pieces(PAWN) & ~pos.pieces(KING);
  int score = w.pawn_threat * popcount(ours.by[PAWN] & pieces);
  const Bitboard minors = ours.by[KNIGHT] | ours.by[BISHOP];
  score += w.minor_threat * popcount(minors & (pos.pieces(them, ROOK) | pos.pieces(them, QUEEN)));
  score += w.rook_threat * popcount(ours.by[ROOK] & pos.pieces(them, QUEEN));
  const Bitboard loose = ours.all & ~theirs.all;
  score += w.loose_piece * popcount(loose & pieces) + w.loose_pawn * popcount(loose & pos.pieces(them, PAWN));
  return score;
}

// One piece near the enemy king is seldom dangerous; several together, with
// the queen among them, grow fast. Where checks count toward the win, any
// piece that reaches the king threatens one, queen or not, and as much with
// few pieces left as with many.
int king_attack(const Position& pos, const EvalWeights& w, Color c, const Reach& ours, int endgame, KingAttack rule) {
  const int attack = std::min(ours.king_units * ours.king_units * w.attack_scale / 96, w.attack_cap);
  if (rule == KingAttack::Any) return attack;
  if (!pos.pieces(c, QUEEN) || ours.king_attackers < 2) return 0;
  return attack * (256 - endgame) / 256;
}

}  // namespace

int piece_play(const Position& pos, int endgame, KingAttack rule) {
  const EvalWeights& w = weights_for(pos.variant());
  const Reach white = reach_of(pos, w, WHITE, pawn_attacks_bb(BLACK, pos.pieces(BLACK, PAWN)), endgame);
  const Reach black = reach_of(pos, w, BLACK, white.by[PAWN], endgame);
  int score = white.room - black.room;
  score += open_files(pos, w, WHITE, endgame) - open_files(pos, w, BLACK, endgame);
  score += threats(pos, w, WHITE, white, black) - threats(pos, w, BLACK, black, white);
  if (rule != KingAttack::None)
    score += king_attack(pos, w, WHITE, white, endgame, rule) - king_attack(pos, w, BLACK, black, endgame, rule);
  return score;
}

}  // namespace tables
