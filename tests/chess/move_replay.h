// Replays a move from its description alone, by plain placement, so that tests
// and fuzzers can check that the description says exactly what the move does.
#pragma once

#include <string>

#include "chess/position.h"

namespace chess::testing_support {

// The placement (pieces only) after the described move, built from the
// description and the position before it.
// Promoted marks are left out: a description names pieces, not their past.
inline std::string placement_of(const Position& pos) {
  std::string out;
  for (char c : pos.fen().substr(0, pos.fen().find_first_of(" [")))
    if (c != '~') out += c;
  return out;
}

inline std::string placement_after(Position before, const MoveDescription& d) {
  if (d.drop) {
    before.set_piece_at(d.to, d.piece);
  } else if (d.castling) {
    const Piece rook = before.piece_at(d.rook_from);
    before.remove_piece_at(d.from);
    before.remove_piece_at(d.rook_from);
    before.set_piece_at(d.to, d.piece);
    before.set_piece_at(d.rook_to, rook);
  } else if (!d.move.is_null()) {
    if (d.captured != NO_PIECE) before.remove_piece_at(d.captured_square);
    before.remove_piece_at(d.from);
    before.set_piece_at(d.to, d.promotion != NO_PIECE ? d.promotion : d.piece);
    for (const PlacedPiece& p : d.destroyed) before.remove_piece_at(p.square);
  }
  return placement_of(before);
}

}  // namespace chess::testing_support
