// What is kept of each move, beside its history entry, to say it again later
// in whichever style the player has chosen (P reads them back): the rules
// library's description and what the move gave.
#pragma once

#include <chrono>
#include <optional>

#include "chess/board.h"

namespace game {

struct MoveRecord {
  chess::MoveDescription d;
  // A piece put on the board before the move (the game's own crazyhouse
  // rule), not a move of its own.
  bool placement = false;
  // Another piece of the same kind could have gone to the same square, so the
  // move is said with its origin.
  bool from_needed = false;
  bool check = false;
  bool mate = false;
  int number = 1;  // the full move it belongs to
  // On a clock: what the mover had left once the move was made (with its
  // increment), for the game's PGN; nothing without a clock.
  std::optional<std::chrono::milliseconds> clock_left{};
};

// The record of a legal move about to be played on `before` (played on a copy
// to see whether it gives check or mate).
MoveRecord record_move(const chess::Board& before, chess::Move move);

// A piece placed on `square` of `after`, the position it left.
MoveRecord record_placement(const chess::Board& after, chess::Piece piece, chess::Square square);

}  // namespace game
