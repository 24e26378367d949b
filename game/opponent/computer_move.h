// The computer's side of a turn as plain logic: its drop in crazyhouse, and
// the move it chose carried out on the game with everything the player is told.
#pragma once

#include <cstddef>
#include <optional>

#include "chess/board.h"
#include "game/board/effects.h"
#include "game/shell/state.h"

namespace game {

// The piece the computer drops before its move in crazyhouse, and where.
struct ComputerDrop {
  std::size_t index = 0;                 // the captured piece's place in s.aipieces
  chess::Piece piece = chess::NO_PIECE;  // as the computer's own piece
  chess::Square square = chess::SQ_NONE;
};

// Crazyhouse only, with captured pieces in hand: the highest-ranked piece
// (queen, bishop, knight, rook, pawn; the earliest captured among equals),
// put on the empty square where the position scores best for the computer
// (the first such square in the order a1, a2 ... h8; pawns on ranks 2 to 7).
// Never under the game's drop rule Move: there the computer drops only as
// the move it chooses, which apply_computer_move plays.
std::optional<ComputerDrop> choose_computer_drop(const SharedState& s);

// Places the chosen piece, says so and notes it in the move list.
void make_computer_drop(SharedState& s, const ComputerDrop& drop, Effects& out);

enum class ComputerMoveResult {
  Moved,       // the player is to move
  GameOver,    // the move ended the game; the player has been told how
  Unplayable,  // the move is not legal here: nothing was changed
};

// Plays the computer's move on s.board and tells the player what happened:
// the move, captures, atomic explosions, promotion (to the piece the move
// names), check, whose turn it is, and the end of the game. A drop is said
// "The computer drops a knight at e5."; its history entry is "dropped: knight
// at e5." under the drop rule Placement and "black knight dropped at e5", as
// every drop move's, under Move. The grid is left to the caller.
ComputerMoveResult apply_computer_move(SharedState& s, chess::Move move, Effects& out);

}  // namespace game
