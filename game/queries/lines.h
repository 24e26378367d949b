// What F, Shift+F and X read: the occupied squares of the cursor's file, its
// rank and its two diagonals, each line from its lower end.
#pragma once

#include <string>
#include <vector>

#include "chess/board.h"

namespace game::queries {

// "File e: e1 white king, e2 white pawn, e8 black king." or "File e is empty."
std::string file_text(const chess::Board& board, int file);

// "Rank 4: a4 white pawn, h4 black rook." or "Rank 4 is empty."
std::string rank_text(const chess::Board& board, int rank);

// The diagonal rising to the right through `square`, then the one falling to
// the right, each named by its end squares and read from its lower end:
// "Diagonal a1 to h8: …", "Diagonal b1 to h7 is empty.". A corner's short
// diagonal is its one square: "Diagonal a1: a1 white rook.".
std::vector<std::string> diagonal_texts(const chess::Board& board, chess::Square square);

}  // namespace game::queries
