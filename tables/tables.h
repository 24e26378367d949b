// What the game asks of its built-in opponent: a move to play, the worth of
// a position, and which squares an atomic capture blasts.
#pragma once

#include <atomic>
#include <chrono>
#include <vector>

#include "chess/board.h"
#include "chess/polyglot.h"
#include "tables/strength.h"

namespace tables {

// The move the computer plays on this board: a legal move for the side to
// move, or `null_move` when there is none. Full strength, about a second.
chess::Move best_move(const chess::Board& board, chess::Move null_move);
// The same at a strength the game offers (a level, or the setting 1 casual,
// 2 full; see strength.h).
// In standard chess a move the book knows for the position is played from it,
// chosen at random by the book's weights. Raising `stop` from another thread
// ends the search early with the best move found so far. A `think_for`
// above zero (a game on a clock) takes the place of the strength's own time;
// its depth and node budget stay the strength's.
chess::Move best_move(const chess::Board& board, chess::Move null_move, const Strength& strength,
                      const chess::polyglot::Book* book = nullptr, const std::atomic<bool>* stop = nullptr,
                      std::chrono::milliseconds think_for = std::chrono::milliseconds(0));

// How good the board is for the side to move, in centipawns; always above
// -99999. A game already won or lost scores beyond any ordinary position.
int evaluate_board(const chess::Board& board);

// The squares around `square` whose pieces an atomic explosion there
// destroys: every piece but a pawn, in ascending order of square. The square
// itself is not listed; a capturing piece standing next to it still is (its
// origin), so a caller asking before the move is made skips that square.
std::vector<chess::Square> surrounding_squares(const chess::Board& board, chess::Square square);

// The keys of the board's earlier positions, oldest first, for the search's
// repetition rule.
std::vector<std::uint64_t> history_keys(const chess::Board& board);

}  // namespace tables
