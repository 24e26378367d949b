// Material values and piece-square bonuses, in centipawns, shared by the
// evaluation and the move ordering.
#pragma once

#include "chess/types.h"

namespace tables {

// Value of a piece type in ordinary chess; kings count nothing here.
int piece_value(chess::PieceType t);

// Value of a piece type as the variant's material balance counts it. In
// crazyhouse a piece taken changes sides and can land anywhere, so pawns
// weigh more against the pieces than in ordinary chess.
int piece_value(chess::PieceType t, chess::Variant variant);

// Positional bonus for a piece of type t standing on s, seen from its own
// side (the board is mirrored for black). `endgame` runs from 0 (all pieces
// on) to 256 (bare kings and pawns) and blends the king's two tables.
int square_bonus(chess::PieceType t, chess::Color c, chess::Square s, int endgame);

// Steps from s to the nearest of the four centre squares (0 on the centre).
int centre_distance(chess::Square s);

}  // namespace tables
