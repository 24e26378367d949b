/*
 * Keeps a list of captured pieces in step with each move: from the move's description outside
 * crazyhouse, and there from the change in the side's pocket.
 */
#include "game/board/captured_pieces.h"

#include <algorithm>

namespace game {

using namespace chess;

Pocket pocket_of(const Board& board, Color side) {
  Pocket p{};
  for (int t = PAWN; t <= QUEEN; ++t) p[t] = board.position().pocket_count(side, PieceType(t));
  return p;
}

void note_captures(const Board& after, Color side, const Pocket& pocket_before, const MoveDescription& move,
                   std::vector<Piece>& list) {
  if (after.variant() != Variant::Crazyhouse) {
    if (move.captured != NO_PIECE) list.push_back(move.captured);
    return;
  }
  const Pocket pocket_after = pocket_of(after, side);
  for (int t = PAWN; t <= QUEEN; ++t) {
    // Pockets count by type only, so the piece is listed in the other side's colour: White's pawns
    // going from 1 to 2 append a black pawn, and a drop back to 1 erases one.
    const Piece piece = make_piece(~side, PieceType(t));
    for (int n = pocket_before[t]; n < pocket_after[t]; ++n) list.push_back(piece);
    for (int n = pocket_after[t]; n < pocket_before[t]; ++n)
      if (auto it = std::find(list.begin(), list.end(), piece); it != list.end()) list.erase(it);
  }
}

}  // namespace game
