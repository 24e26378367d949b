#include "game/queries/lines.h"

#include <algorithm>

#include "game/board/square_text.h"

namespace game::queries {

namespace {

// "Name: e1 white king, e2 white pawn." or "Name is empty.", the squares
// read in the order given.
std::string line_text(const chess::Board& board, const std::string& name, const std::vector<chess::Square>& line) {
  std::string pieces;
  for (chess::Square s : line) {
    const chess::Piece p = board.piece_at(s);
    if (p == chess::NO_PIECE) continue;
    if (!pieces.empty()) pieces += ", ";
    pieces += chess::square_name(s) + " " + colour_word(chess::color_of(p)) + " " + piece_name(p);
  }
  return pieces.empty() ? name + " is empty." : name + ": " + pieces + ".";
}

// The squares from `from` in steps of (file_step, rank_step) up to the edge.
std::vector<chess::Square> ray(chess::Square from, int file_step, int rank_step) {
  std::vector<chess::Square> out;
  for (int f = chess::file_of(from), r = chess::rank_of(from); f >= 0 && f < 8 && r >= 0 && r < 8;
       f += file_step, r += rank_step)
    out.push_back(chess::make_square(f, r));
  return out;
}

// The diagonal through `square` whose files change by `file_step` as the
// ranks rise, read from its lower end.
std::string diagonal_text(const chess::Board& board, chess::Square square, int file_step) {
  const int f = chess::file_of(square), r = chess::rank_of(square);
  const int down = std::min(r, file_step > 0 ? f : 7 - f);  // steps back to the lower end
  const std::vector<chess::Square> line = ray(chess::make_square(f - down * file_step, r - down), file_step, 1);
  std::string name = "Diagonal " + chess::square_name(line.front());
  if (line.size() > 1) name += " to " + chess::square_name(line.back());
  return line_text(board, name, line);
}

}  // namespace

std::string file_text(const chess::Board& board, int file) {
  return line_text(board, "File " + chess::square_name(chess::make_square(file, 0)).substr(0, 1),
                   ray(chess::make_square(file, 0), 0, 1));
}

std::string rank_text(const chess::Board& board, int rank) {
  return line_text(board, "Rank " + std::to_string(rank + 1), ray(chess::make_square(0, rank), 1, 0));
}

std::vector<std::string> diagonal_texts(const chess::Board& board, chess::Square square) {
  return {diagonal_text(board, square, +1), diagonal_text(board, square, -1)};
}

}  // namespace game::queries
