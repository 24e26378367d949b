// Pawn structure of one side: pawns free to run, pawns doubled on a file or
// with no friendly pawn beside them, and the pair of bishops.
#pragma once

#include "chess/position.h"

namespace tables {

// Centipawns for side c, from c's view. `endgame` (0 to 256) makes a free
// pawn count more as the pieces that could stop it come off.
int pawn_structure(const chess::Position& pos, chess::Color c, int endgame);

// The files on either side of the square's file.
chess::Bitboard neighbour_files(chess::Square s);

}  // namespace tables
