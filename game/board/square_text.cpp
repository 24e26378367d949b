/*
 * Puts squares, pieces and colours into the words the player hears, reading the piece from the
 * board given.
 */
#include "game/board/square_text.h"

namespace game {

const char* colour_word(chess::Color c) { return c == chess::WHITE ? "white" : "black"; }

std::string piece_name(chess::Piece p) { return chess::piece_type_name(chess::type_of(p)); }

std::string square_description(const chess::Board& board, int file, int rank) {
  const chess::Square s = chess::make_square(file, rank);
  std::string text = chess::square_name(s);
  const chess::Piece p = board.piece_at(s);
  if (p != chess::NO_PIECE) text += std::string(": ") + colour_word(chess::color_of(p)) + " " + piece_name(p);
  return text;
}

// Neighbouring squares differ in parity: e4 is file 4, rank 3, sum 7, odd, so white.
const char* square_colour(int file, int rank) { return (file + rank) % 2 == 0 ? "black" : "white"; }

}  // namespace game
