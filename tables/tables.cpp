/*
 * Picks moves and scores positions for a game board through the search and the evaluation. A move
 * comes from the opening book when one is given and applies, otherwise from a search fed the
 * strength's limits and the game's earlier keys. Nothing is kept between calls.
 */
#include "tables/tables.h"

#include <algorithm>
#include <random>

#include "chess/bitboard.h"
#include "tables/evaluate.h"
#include "tables/search.h"
#include "tables/strength.h"

namespace tables {

using namespace chess;

std::vector<std::uint64_t> history_keys(const Board& board) {
  std::vector<std::uint64_t> keys;
  // Popping a copy spares the caller's board. Keys are read after each pop, so the current
  // position's is left out, as the search requires.
  Board earlier = board;
  while (earlier.pop()) keys.push_back(earlier.position().key());
  std::reverse(keys.begin(), keys.end());
  return keys;
}

Move best_move(const Board& board, Move null_move) { return best_move(board, null_move, 2, nullptr); }

Move best_move(const Board& board, Move null_move, const Strength& strength, const polyglot::Book* book,
               const std::atomic<bool>* stop, std::chrono::milliseconds think_for) {
  const Position& pos = board.position();
  if (board.legal_move_count() == 0) return null_move;
  if (book && pos.variant() == Variant::Standard && !pos.is_chess960()) {
    std::random_device seed;
    const std::uint64_t draw = (std::uint64_t(seed()) << 32) ^ seed();
    // A book move that is not legal here falls through to the search.
    if (auto m = book->pick(pos, draw); m && board.is_legal(*m)) return *m;
  }
  SearchLimits limits = limits_for(strength);
  limits.stop = stop;
  // Only the time is replaced: setting 1 still stops at depth 1, however long is given.
  if (think_for.count() > 0) limits.movetime_ms = think_for.count();
  SearchReport report = search(pos, limits, history_keys(board));
  return report.best.is_null() ? null_move : report.best;
}

int evaluate_board(const Board& board) {
  const Position& pos = board.position();
  // A finished game: as far beyond ordinary scores as the search puts it.
  int score;
  if (auto over = game_over_score(pos, 0, board.legal_move_count() > 0))
    score = *over;
  else
    score = evaluate(pos);
  return std::clamp(score, -SCORE_WIN, SCORE_WIN);
}

std::vector<Square> surrounding_squares(const Board& board, Square square) {
  if (!is_square(square)) return {};
  return squares_of(board.position().blast_area(square));
}

}  // namespace tables
