// How a square is named to the player: its description (name and piece) and
// the colour of the board's squares.
#pragma once

#include <string>

#include "chess/board.h"

namespace game {

// "e4" for an empty square, "f6: black knight" for an occupied one.
std::string square_description(const chess::Board& board, int file, int rank);

// "black" or "white": a1 is black, h1 white.
const char* square_colour(int file, int rank);

const char* colour_word(chess::Color c);  // "white" or "black"

// The piece's type name as the player hears it ("knight").
std::string piece_name(chess::Piece p);

}  // namespace game
