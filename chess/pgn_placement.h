// A piece put on the board between moves (the game's own crazyhouse rule),
// as the PGN writer records it in a comment and the reader takes it back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chess/position.h"

namespace chess::pgn {

// Puts the piece on the empty square: in crazyhouse out of its side's pocket,
// elsewhere onto the board alone. False, with nothing changed and the reason
// in *why, when the square is taken, the piece is a king, a pawn would stand
// on the first or last rank, or the pocket does not hold it.
bool place(Position& pos, Piece piece, Square square, std::string* why = nullptr);

// "placed N@c3: <FEN after it>".
std::string placement_comment(Piece piece, Square square, const Position& after);

struct PlacementText {
  Piece piece = NO_PIECE;
  Square square = SQ_NONE;
  std::string fen;
};
// A comment of that form; nothing for any other comment.
std::optional<PlacementText> read_placement_comment(std::string_view comment);

}  // namespace chess::pgn
