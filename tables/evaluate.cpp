#include "tables/evaluate.h"

#include <algorithm>

#include "chess/bitboard.h"
#include "tables/crazyhouse_terms.h"
#include "tables/eval_weights.h"
#include "tables/pawn_structure.h"
#include "tables/piece_play.h"
#include "tables/piece_values.h"

namespace tables {

using namespace chess;

namespace {

constexpr PieceType PIECE_TYPES[] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};

// Material and squares of one side, from that side's view.
int material_and_squares(const Position& pos, const EvalWeights& w, Color c, int endgame, bool king_seeks_centre) {
  const int value[PIECE_TYPE_NB] = {0, 100, w.knight, w.bishop, w.rook, w.queen, 0};
  int score = 0;
  for (PieceType t : PIECE_TYPES)
    for (Bitboard b = pos.pieces(c, t); b;) {
      Square s = pop_lsb(b);
      const int phase = t == KING && king_seeks_centre ? 256 : endgame;
      score += value[t] + square_bonus(t, c, s, phase);
    }
  return score;
}

// The plain room and king terms, used where the piece play is not: per
// square a knight, bishop, rook or queen reaches, and per enemy attack next
// to the king. Crazyhouse has its own.
struct PlainWeights {
  ByPieceType room;
  int zone_attack;
};

constexpr PlainWeights PLAIN = {{0, 0, 4, 4, 2, 1, 0}, 8};

PlainWeights plain_weights(const EvalPolicy& policy) {
  if (!policy.crazyhouse_weights) return PLAIN;
  const CrazyhouseWeights& w = crazyhouse_weights();
  return {w.room, w.zone_attack};
}

// Squares the pieces of one side reach that its own pieces do not hold.
int mobility(const Position& pos, const PlainWeights& plain, Color c) {
  const Bitboard occupied = pos.pieces(), own = pos.pieces(c);
  int score = 0;
  for (PieceType t : {KNIGHT, BISHOP, ROOK, QUEEN}) {
    const int weight = plain.room[t];
    for (Bitboard b = pos.pieces(c, t); b;) {
      Square s = pop_lsb(b);
      score += weight * popcount(attacks_of(t, s, occupied) & ~own);
    }
  }
  return score;
}

// Own pawns in front of the king, and (unless the piece play weighs the
// attack on it) enemy pieces bearing on the squares around it; both matter
// less as pieces come off.
int king_safety(const Position& pos, const EvalWeights& w, const PlainWeights& plain, Color c, int endgame,
                bool count_attackers) {
  const Square k = pos.king_square(c);
  if (k == SQ_NONE) return 0;
  const Bitboard zone = king_attacks(k);
  const Bitboard front = c == WHITE ? zone << 8 | zone : zone >> 8 | zone;
  int shield = popcount(front & pos.pieces(c, PAWN) & ~rank_bb(rank_of(k)));
  int attacked = 0;
  if (count_attackers)
    for (Bitboard b = zone; b;) attacked += popcount(pos.attackers_to(pop_lsb(b), ~c));
  int score = w.shield * std::min(shield, 3) - plain.zone_attack * attacked;
  return score * (256 - endgame) / 256;
}

// Without pawns, a side up by no more than a minor piece can seldom win
// (king and bishop or knight against king, rook against minor piece): its
// lead counts for little.
bool hard_to_win(const Position& pos, Color strong) {
  if (pos.pieces(strong, PAWN)) return false;
  auto pieces = [&](Color c) {
    int sum = 0;
    for (PieceType t : {KNIGHT, BISHOP, ROOK, QUEEN}) sum += popcount(pos.pieces(c, t)) * piece_value(t);
    return sum;
  };
  return pieces(strong) - pieces(~strong) <= piece_value(BISHOP);
}

}  // namespace

int endgame_phase(const Position& pos) {
  int material = 0;
  for (PieceType t : {KNIGHT, BISHOP, ROOK, QUEEN}) {
    // In crazyhouse a piece taken is still in play: it waits in a pocket.
    const int in_hand = pos.pocket_count(WHITE, t) + pos.pocket_count(BLACK, t);
    material += (popcount(pos.pieces(t)) + in_hand) * piece_value(t);
  }
  constexpr int FULL = 2 * (2 * 320 + 2 * 330 + 2 * 500 + 900);
  return 256 - std::min(material, FULL) * 256 / FULL;
}

int evaluate(const Position& pos, const EvalPolicy& policy) {
  const int endgame = endgame_phase(pos);
  int white = 0;
  if (policy.common_terms) {
    const EvalWeights& w = weights_for(pos.variant());
    const bool play = policy.piece_play;
    const PlainWeights plain = plain_weights(policy);
    if (play) white += piece_play(pos, endgame, policy.king_attack);
    for (Color c : {WHITE, BLACK}) {
      const int sign = c == WHITE ? 1 : -1;
      white += sign * material_and_squares(pos, w, c, endgame, policy.king_seeks_centre);
      if (!play) white += sign * mobility(pos, plain, c);
      // The horde's mass of pawns has a structure of its own (see its terms).
      if (!policy.horde_white || c == BLACK)
        white += sign * (king_safety(pos, w, plain, c, endgame, !play) + pawn_structure(pos, c, endgame));
    }
  }
  if (policy.terms) white += policy.terms(pos, endgame);
  if (policy.lone_minor_drawish && white != 0 && hard_to_win(pos, white > 0 ? WHITE : BLACK)) white /= 8;
  int score = pos.side_to_move() == WHITE ? white : -white;
  // The move in hand is worth a little; where every move can drop a piece, more.
  score += policy.crazyhouse_weights ? crazyhouse_weights().tempo : 10;
  return std::clamp(score, -SCORE_EVAL_LIMIT, SCORE_EVAL_LIMIT);
}

int evaluate(const Position& pos) { return evaluate(pos, search_policy(pos.variant()).eval); }

}  // namespace tables
