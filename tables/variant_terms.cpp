#include "tables/variant_terms.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "chess/bitboard.h"
#include "tables/attacks.h"
#include "tables/pawn_structure.h"
#include "tables/piece_values.h"

namespace tables {

using namespace chess;

namespace {

int sided(Color c, int score) { return c == WHITE ? score : -score; }

}  // namespace

// A capture next to the enemy king blows it up, so enemy pieces beside their
// own king that we attack are threats of a win; kings side by side are safe
// from that, since the blast would take both.
int atomic_terms(const Position& pos) {
  int white = 0;
  for (Color c : {WHITE, BLACK}) {
    const Square them = pos.king_square(~c), us = pos.king_square(c);
    if (them == SQ_NONE || us == SQ_NONE || (king_attacks(us) & square_bb(them))) continue;
    const Bitboard targets = king_attacks(them) & pos.pieces(~c) & attacked_by(pos, c);
    white += sided(c, 120 * std::min(popcount(targets), 2));
    // Our own pieces crowding our king are the fuse of such a blast.
    white -= sided(c, 10 * popcount(king_attacks(us) & pos.pieces(c) & ~pos.pieces(PAWN)));
  }
  return white;
}

// The king's way to the hill: for each centre square, the king moves it
// takes to get there, plus one for each enemy piece guarding it and one if a
// piece of ours stands on it. The cheapest square counts, and besides it
// each step the king stands nearer the centre.
int king_of_the_hill_terms(const Position& pos) {
  static constexpr int BY_COST[] = {0, 753, 203, 69, 47, 27};
  static constexpr int PER_STEP_NEARER = 33;
  int white = 0;
  for (Color c : {WHITE, BLACK}) {
    const Square k = pos.king_square(c);
    if (k == SQ_NONE) continue;
    int cheapest = 5, nearest = 7;
    for (Bitboard hill = CENTER_BB; hill;) {
      const Square s = pop_lsb(hill);
      const int steps = std::max(std::abs(file_of(s) - file_of(k)), std::abs(rank_of(s) - rank_of(k)));
      nearest = std::min(nearest, steps);
      if (steps >= cheapest) continue;
      const int cost = steps + popcount(pos.attackers_to(s, ~c)) + ((pos.pieces(c) & square_bb(s)) ? 1 : 0);
      cheapest = std::min(cheapest, cost);
    }
    white += sided(c, BY_COST[cheapest] + PER_STEP_NEARER * (3 - nearest));
  }
  return white;
}

// The race counts above all: ranks climbed, and free squares ahead. Material
// still helps to block and to keep the other king off its path.
int racing_terms(const Position& pos) {
  int white = 0;
  for (Color c : {WHITE, BLACK}) {
    const Square k = pos.king_square(c);
    if (k == SQ_NONE) continue;
    const int rank = rank_of(k);
    int score = rank * 150 + rank * rank * 12;
    const Bitboard ahead = king_attacks(k) & rank_bb(std::min(rank + 1, 7));
    score -= 30 * popcount(ahead & attacked_by(pos, ~c));
    for (PieceType t : {KNIGHT, BISHOP, ROOK, QUEEN}) score += popcount(pos.pieces(c, t)) * piece_value(t) / 2;
    white += sided(c, score);
  }
  return white;
}

// Checks already given (the third wins), and checks to give next: a check
// from a square the other side does not guard is nearly one more given.
int three_check_terms(const Position& pos) {
  static constexpr int BY_CHECKS[] = {0, 214, 1097, 1097};
  int white = 0;
  const Bitboard occupied = pos.pieces();
  for (Color c : {WHITE, BLACK}) {
    const int given = std::min(pos.checks_given(c), 2);
    white += sided(c, BY_CHECKS[given]);
    const Bitboard covered = attacked_by(pos, ~c);  // what the other side guards
    // Open squares around our own king that the other side covers. Once that
    // side has checks in hand its checks to give (below) tell more.
    if (const Square own = pos.king_square(c); own != SQ_NONE)
      white -=
          sided(c, (72 - 42 * std::min(pos.checks_given(~c), 2)) * popcount(king_attacks(own) & ~occupied & covered));
    const Square k = pos.king_square(~c);
    if (k == SQ_NONE) continue;
    int available = 0, safe = 0;
    for (PieceType t : {KNIGHT, BISHOP, ROOK, QUEEN})
      for (Bitboard b = pos.pieces(c, t); b;) {
        const Square s = pop_lsb(b);
        const Bitboard checks = attacks_of(t, s, occupied) & attacks_of(t, k, occupied) & ~pos.pieces(c);
        if (checks) ++available;
        safe += popcount(checks & ~covered);
      }
    white += sided(c, (98 + 292 * given) * std::min(available, 4) + (194 + 53 * given) * std::min(safe, 3));
  }
  return white;
}

// The horde wins by mass and by promoting; black by taking pawns while its
// pieces are still there to do it. A pawn black attacks that no other pawn
// guards is as good as lost. The weights were fitted, as those of the common
// terms in three-check and king of the hill were (see eval_weights.cpp); a
// pawn with no pawn on the files beside it came out a gain, not a loss: such
// pawns are mostly those that have broken away towards the queening rank.
int horde_terms(const Position& pos, int endgame) {
  const Bitboard pawns = pos.pieces(WHITE, PAWN);
  const Bitboard guarded = pawn_attacks_bb(WHITE, pawns);
  const Bitboard hunted = attacked_by(pos, BLACK);
  int white = 0;
  for (Bitboard b = pawns; b;) {
    const Square s = pop_lsb(b);
    const int rank = relative_rank(WHITE, s);
    white += 5 * rank + (rank >= 5 ? 20 * (rank - 4) * (rank - 4) : 0);
    if (guarded & square_bb(s))
      white += 7;
    else if (hunted & square_bb(s))
      white -= 102;
    if (!(neighbour_files(s) & pawns)) white += 34;
  }
  // Against so many pawns black's pieces are worth less than their usual
  // values: a piece is well given for two or three pawns.
  white += 80 * popcount(pos.pieces(BLACK) & ~pos.pieces(PAWN));
  // The leading pawn of a file with no black pawn ahead of it, there or on
  // the files beside, runs to queen: more so as black's pieces come off.
  const Bitboard black_pawns = pos.pieces(BLACK, PAWN);
  for (int f = 0; f < 8; ++f) {
    const Bitboard on_file = pawns & file_bb(f);
    if (!on_file) continue;
    const Square front = Square(63 - std::countl_zero(on_file));
    if (ahead_span(WHITE, front) & black_pawns) continue;
    white += free_pawn_bonus(relative_rank(WHITE, front)) * endgame * 7 / 1024;
  }
  // Summed, the terms rate the horde some seven pawns higher than its chances
  // are: taken off here, so that a draw on the board is weighed rightly.
  return white - 720;
}

// Whoever loses all pieces first wins: fewer pieces is better, and pieces the
// other side attacks are ones it must take. Being forced to capture is bad.
int suicide_terms(const Position& pos) {
  int white = 0;
  for (Color c : {WHITE, BLACK}) {
    int score = -70 * popcount(pos.pieces(c));
    score -= 15 * popcount(attacked_by(pos, c) & pos.pieces(~c));  // our forced captures
    score += 4 * popcount(attacked_by(pos, c) & ~pos.pieces());    // room to move without taking
    white += sided(c, score);
  }
  return white;
}

}  // namespace tables
