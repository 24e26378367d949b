// Pawn structure of one side: pawns free to run, pawns doubled on a file or
// with no friendly pawn beside them, and the pair of bishops.
#pragma once

#include "chess/position.h"

namespace tables {

// Centipawns for side c, from c's view. `endgame` (0 to 256) makes a free
// pawn count more as the pieces that could stop it come off.
int pawn_structure(const chess::Position& pos, chess::Color c, int endgame);

// Squares ahead of s, from c's side, on its own file and both neighbouring
// ones: a pawn on s with no enemy pawn there is free to run.
chess::Bitboard ahead_span(chess::Color c, chess::Square s);

// Bonus for a free pawn on the given rank, counted from its own side.
int free_pawn_bonus(int relative_rank);

// The files on either side of the square's file.
chess::Bitboard neighbour_files(chess::Square s);

}  // namespace tables
