#include "tables/pawn_structure.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "chess/bitboard.h"
#include "tables/eval_weights.h"

namespace tables {

using namespace chess;

namespace {

int square_distance(Square a, Square b) {
  return std::max(std::abs(file_of(a) - file_of(b)), std::abs(rank_of(a) - rank_of(b)));
}

// Asked for every pawn at every evaluation: built while the program is compiled.
constexpr std::array<std::array<Bitboard, 64>, 2> make_ahead_spans() {
  std::array<std::array<Bitboard, 64>, 2> spans{};
  for (Color c : {WHITE, BLACK})
    for (Square s = 0; s < 64; ++s) {
      const int f = file_of(s), r = rank_of(s);
      Bitboard files = file_bb(f);
      if (f > 0) files |= file_bb(f - 1);
      if (f < 7) files |= file_bb(f + 1);
      Bitboard ranks = 0;
      if (c == WHITE)
        for (int k = r + 1; k < 8; ++k) ranks |= rank_bb(k);
      else
        for (int k = r - 1; k >= 0; --k) ranks |= rank_bb(k);
      spans[c][s] = files & ranks;
    }
  return spans;
}

constexpr auto AHEAD_SPANS = make_ahead_spans();

}  // namespace

Bitboard ahead_span(Color c, Square s) { return AHEAD_SPANS[c][s]; }

Bitboard neighbour_files(Square s) {
  const int f = file_of(s);
  return (f > 0 ? file_bb(f - 1) : 0) | (f < 7 ? file_bb(f + 1) : 0);
}

int free_pawn_bonus(int relative_rank) {
  static constexpr int BY_RANK[] = {0, 5, 10, 20, 35, 60, 100, 0};
  return BY_RANK[relative_rank];
}

int pawn_structure(const Position& pos, Color c, int endgame) {
  const EvalWeights& w = weights_for(pos.variant());
  const Bitboard ours = pos.pieces(c, PAWN), theirs = pos.pieces(~c, PAWN);
  int score = 0;
  for (Bitboard b = ours; b;) {
    const Square s = pop_lsb(b);
    if (!(ahead_span(c, s) & theirs)) {
      const int rank = relative_rank(c, s);
      const int base = free_pawn_bonus(rank);
      score += base + base * endgame / 256;
      // A pawn already on its last rank (a saved game may hold one) has no
      // square ahead, and nothing to run for.
      if (rank >= 3 && rank < 7) {
        // In the ending a free pawn is run home by its own king and stopped
        // by the other: the kings' distances to the square ahead weigh more
        // the further the pawn has gone. A piece on that square slows it.
        const Square stop = s + pawn_push(c);
        const Square own_king = pos.king_square(c), their_king = pos.king_square(~c);
        int near = 0;
        if (their_king != SQ_NONE) near += 5 * square_distance(their_king, stop);
        if (own_king != SQ_NONE) near -= 2 * square_distance(own_king, stop);
        score += near * (rank - 2) * endgame / 256;
        if (pos.piece_at(stop) != NO_PIECE) score -= base / 3;
      }
    }
    if (!(neighbour_files(s) & ours)) score -= w.isolated_pawn;
  }
  for (int f = 0; f < 8; ++f) {
    const int on_file = popcount(ours & file_bb(f));
    if (on_file > 1) score -= w.doubled_pawn * (on_file - 1);
  }
  if (popcount(pos.pieces(c, BISHOP)) >= 2) score += w.bishop_pair;
  return score;
}

}  // namespace tables
