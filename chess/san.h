// Moves in standard algebraic notation (SAN): the writer, exact enough for a
// game record, and a lenient reader of what a player types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chess/position.h"

namespace chess {

// A legal move of the position in SAN: "Nf3", "exd6", "Nbd2", "R1e2",
// "Qh4xe1", "e8=Q", "O-O" and "O-O-O" (Chess960 too), drops "N@f3" and
// "P@e4", suicide's "e8=K"; "+" after a check, "#" when the move ends the
// game with a winner (checkmate, or the variant's own win: an exploded king,
// the third check, a king on the hill or home, a side without pieces).
std::string to_san(const Position& pos, Move m);

// Why a typed move cannot be played; the words are the game's own.
enum class TypedRefusal {
  Unreadable,         // no move at all in this text
  NoPieceCanGo,       // no piece of the kind named (or any kind) can go there
  PiecesCannotGo,     // the named pieces exist (`pieces`) but none can go to `to`
  NoPieceOn,          // coordinates from an empty square (`from`)
  NotYourPiece,       // coordinates from the opponent's piece (`from`)
  LeavesKingInCheck,  // the piece could go there, but its own king would be in check
  ExplodesOwnKing,    // atomic: the capture would blow up the mover's own king
  GivesCheckInRace,   // racing kings: no move may give check
  MustCapture,        // suicide: a capture is possible, so one must be made
  CannotCastle,       // no such castling now (`king_side`)
  NotAllowed,         // any other rule
};

struct TypedMove {
  enum Kind { Played, Drop, Ambiguous, Refused } kind = Refused;
  // Played: the legal move. When a pawn reaches its last rank and no piece was
  // typed, `move` promotes to a queen and `promotion_open` is set: ask.
  Move move;
  bool promotion_open = false;
  // Drop: the piece type (a pawn when none was typed) and the square. Whether
  // it may be dropped is the caller's rule (the game's pockets), not read here.
  PieceType drop_type = NO_PIECE_TYPE;
  // Ambiguous: one legal move per origin, origins in ascending order (their
  // promotions to a queen, with `promotion_open` as above).
  std::vector<Move> choices;
  // Refused: why, with the piece type, squares and side the words name.
  TypedRefusal refusal = TypedRefusal::Unreadable;
  PieceType piece = NO_PIECE_TYPE;
  std::vector<Square> pieces;
  Square from = SQ_NONE, to = SQ_NONE;
  bool king_side = false;
};

// Reads what a player typed as a move of the side to move. Accepted: SAN with
// or without "x", "+", "#", "!", "?" and "=" ("e8Q"), castling as O-O, 0-0 or
// o-o, coordinates as UCI writes them ("e2e4", "e7e8q", also "e2-e4"), drops
// "N@f3", "@e4" and "P@e4". Letters in either case: only "b" is both a file
// and a piece, and a lower-case "b" before a square on the a- or c-file reads
// as the b-pawn's capture when that capture is legal, else as the bishop;
// "B" is always the bishop, "b4" always a square. The capture mark is not
// required to match: "Nf3" takes on f3 and "Nxf3" moves to an empty f3.
// A pawn move typed by its target alone may be a capture when no push goes
// there ("d5" for exd5).
TypedMove read_typed_move(const Position& pos, std::string_view text);

}  // namespace chess
