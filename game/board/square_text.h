// How a square is named to the player: its description (name and piece) and
// the colour of the board's squares.
#pragma once

#include <string>

#include "chess/board.h"
#include "game/shell/options.h"

namespace game {

// A square's name as the player hears it: "e4", "echo 4" or "Eva 4". Every
// square the game speaks goes through here; what is stored or sent to the
// friend keeps chess::square_name.
std::string spoken_square(chess::Square square, SquareLetters letters);

// "e4" for an empty square, "f6: black knight" for an occupied one.
std::string square_description(const chess::Board& board, int file, int rank,
                               SquareLetters letters = SquareLetters::Plain);

// "black" or "white": a1 is black, h1 white.
const char* square_colour(int file, int rank);

const char* colour_word(chess::Color c);  // "white" or "black"

// The piece's type name as the player hears it ("knight").
std::string piece_name(chess::Piece p);

}  // namespace game
