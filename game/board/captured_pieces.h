// The lists of captured pieces (g.pieces, g.aipieces) kept in step with the
// position: in crazyhouse they follow the pockets, elsewhere every capture.
#pragma once

#include <array>
#include <vector>

#include "chess/board.h"
#include "chess/position.h"

namespace game {

// A side's pocket, type by type.
using Pocket = std::array<int, chess::PIECE_TYPE_NB>;
Pocket pocket_of(const chess::Board& board, chess::Color side);

// After `side` has moved: `list` gains what the move took (in crazyhouse what
// the pocket gained, as the opponent's pieces: a promoted piece comes back as
// a pawn) and loses what a drop move took out of the pocket.
void note_captures(const chess::Board& after, chess::Color side, const Pocket& pocket_before,
                   const chess::MoveDescription& move, std::vector<chess::Piece>& list);

}  // namespace game
