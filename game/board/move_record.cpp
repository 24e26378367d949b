#include "game/board/move_record.h"

namespace game {

using namespace chess;

namespace {

// Whether another piece of the mover's kind has a legal move to the same
// square (a pawn's capture included: "pawn from e4 takes d5").
bool origin_needed(const Board& before, const MoveDescription& d) {
  if (d.drop || d.castling) return false;
  for (Move m : before.legal_moves()) {
    if (m.is_drop() || m.from() == d.from || m.to() != d.move.to() || before.is_castling(m)) continue;
    if (before.piece_at(m.from()) == d.piece) return true;
  }
  return false;
}

}  // namespace

MoveRecord record_move(const Board& before, Move move) {
  MoveRecord r;
  if (const std::optional<MoveDescription> d = before.describe(move)) r.d = *d;
  r.from_needed = origin_needed(before, r.d);
  r.number = before.position().fullmove_number();
  Board after = before;
  if (after.push(move)) {
    r.check = after.in_check();
    r.mate = after.is_checkmate();
  }
  return r;
}

MoveRecord record_placement(const Board& after, Piece piece, Square square) {
  MoveRecord r;
  r.placement = true;
  r.d.drop = true;
  r.d.side = color_of(piece);
  r.d.piece = piece;
  r.d.to = square;
  r.number = after.position().fullmove_number();
  return r;
}

}  // namespace game
