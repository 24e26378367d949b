/*
 * Turns squares and pieces into the words the player hears. The chosen letter style decides how a
 * square is named, and square_description builds on that name, adding the colour and type of a
 * piece standing there.
 */
#include "game/board/square_text.h"

namespace game {

const char* colour_word(chess::Color c) { return c == chess::WHITE ? "white" : "black"; }

std::string piece_name(chess::Piece p) { return chess::piece_type_name(chess::type_of(p)); }

namespace {

// The words said for the files a to h: letters alone are easily misheard
// ("b", "d", "e"), so players may choose words.
constexpr const char* PHONETIC_FILES[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};
constexpr const char* TOURNAMENT_FILES[] = {"Anna", "Bella", "Cesar", "David", "Eva", "Felix", "Gustav", "Hector"};

}  // namespace

std::string spoken_square(chess::Square square, SquareLetters letters) {
  // A value that is no square leaves here, before its file is used as an index into the eight-word
  // tables.
  if (!chess::is_square(square) || letters == SquareLetters::Plain) return chess::square_name(square);
  const char* file = (letters == SquareLetters::Phonetic ? PHONETIC_FILES : TOURNAMENT_FILES)[chess::file_of(square)];
  return std::string(file) + " " + std::to_string(chess::rank_of(square) + 1);
}

std::string square_description(const chess::Board& board, int file, int rank, SquareLetters letters) {
  const chess::Square s = chess::make_square(file, rank);
  std::string text = spoken_square(s, letters);
  const chess::Piece p = board.piece_at(s);
  if (p != chess::NO_PIECE) text += std::string(": ") + colour_word(chess::color_of(p)) + " " + piece_name(p);
  return text;
}

// The parity of file plus rank decides: e4 is file 4 and rank 3, the sum 7 is odd, so it is white.
const char* square_colour(int file, int rank) { return (file + rank) % 2 == 0 ? "black" : "white"; }

}  // namespace game
