#include "chess/pgn_placement.h"

#include "chess/variant_rules.h"

namespace chess::pgn {

namespace {

constexpr std::string_view PLACED = "placed ";

bool refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

}  // namespace

bool place(Board& board, Piece piece, Square square, std::string* why) {
  if (!is_square(square) || !is_piece(piece)) return refuse(why, "no piece or no square is placed");
  if (board.piece_at(square) != NO_PIECE) return refuse(why, "a piece is placed on a square that is taken");
  if (type_of(piece) == KING) return refuse(why, "a king cannot be placed");
  if (type_of(piece) == PAWN && (rank_of(square) == 0 || rank_of(square) == 7))
    return refuse(why, "a pawn cannot be placed on the first or last rank");
  if (rules::has_drops(board.variant())) {
    if (!board.drop_at(square, piece)) return refuse(why, "the pocket does not hold the piece placed");
    return true;
  }
  if (!board.set_piece_at(square, piece)) return refuse(why, "the piece cannot be placed there");
  return true;
}

std::string placement_comment(Piece piece, Square square, const Board& after) {
  return std::string(PLACED) + piece_letter(piece) + "@" + square_name(square) + ": " + after.fen();
}

std::optional<PlacementText> read_placement_comment(std::string_view comment) {
  if (comment.substr(0, PLACED.size()) != PLACED) return std::nullopt;
  const std::string_view rest = comment.substr(PLACED.size());
  if (rest.size() < 7 || rest[1] != '@' || rest.substr(4, 2) != ": ") return std::nullopt;
  PlacementText p;
  p.piece = piece_from_letter(rest[0]);
  p.square = parse_square(rest.substr(2, 2));
  if (p.piece == NO_PIECE || p.square == SQ_NONE) return std::nullopt;
  p.fen = std::string(rest.substr(6));
  return p;
}

}  // namespace chess::pgn
