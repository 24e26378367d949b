/*
 * Puts single pieces on a position between moves, writes and reads the comments that record this,
 * and plays a whole game out on a Board. The text placement_comment() writes is what
 * read_placement_comment() takes apart, so the two must change together. replay() passes each
 * placement through place() before making it on its board.
 */
#include "chess/pgn_placement.h"

#include "chess/pgn.h"
#include "chess/variant_rules.h"

namespace chess::pgn {

namespace {

constexpr std::string_view PLACED = "placed ";

bool refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

}  // namespace

bool place(Position& pos, Piece piece, Square square, std::string* why) {
  if (!is_square(square) || !is_piece(piece)) return refuse(why, "no piece or no square is placed");
  if (pos.piece_at(square) != NO_PIECE) return refuse(why, "a piece is placed on a square that is taken");
  if (type_of(piece) == KING) return refuse(why, "a king cannot be placed");
  if (type_of(piece) == PAWN && (rank_of(square) == 0 || rank_of(square) == 7))
    return refuse(why, "a pawn cannot be placed on the first or last rank");
  // This call both tests the pocket and takes the piece out, so it stands after the other checks:
  // a refusal by those must leave the position unchanged.
  if (rules::has_drops(pos.variant()) && !pos.take_from_pocket(color_of(piece), type_of(piece)))
    return refuse(why, "the pocket does not hold the piece placed");
  pos.set_piece_at(square, piece);
  return true;
}

std::string placement_comment(Piece piece, Square square, const Position& after) {
  return std::string(PLACED) + piece_letter(piece) + "@" + square_name(square) + ": " + after.fen();
}

std::optional<PlacementText> read_placement_comment(std::string_view comment) {
  if (comment.substr(0, PLACED.size()) != PLACED) return std::nullopt;
  const std::string_view rest = comment.substr(PLACED.size());
  // In "N@c3: " the piece is at 0, the square at 2 and 3, and the FEN starts at 6; a length of at
  // least 7 means the FEN is not empty.
  if (rest.size() < 7 || rest[1] != '@' || rest.substr(4, 2) != ": ") return std::nullopt;
  PlacementText p;
  p.piece = piece_from_letter(rest[0]);
  p.square = parse_square(rest.substr(2, 2));
  if (p.piece == NO_PIECE || p.square == SQ_NONE) return std::nullopt;
  p.fen = std::string(rest.substr(6));
  return p;
}

std::optional<Board> replay(const Game& game, std::string* why) {
  Board board(game.start);
  for (const Step& step : game.steps) {
    if (step.kind == Step::Move) {
      if (!board.is_legal(step.move)) {
        if (why) *why = "the move " + board.uci(step.move) + " is not allowed here";
        return std::nullopt;
      }
      board.push(step.move);
      continue;
    }
    // Checked on the position first, then made on the board by its own edits.
    Position after = board.position();
    // The copy only answers whether the placement is allowed and is then dropped; place() has
    // already written the reason for a refusal.
    if (!place(after, step.piece, step.square, why)) return std::nullopt;
    if (rules::has_drops(board.variant()))
      board.drop_at(step.square, step.piece);
    else
      board.set_piece_at(step.square, step.piece);
  }
  return board;
}

}  // namespace chess::pgn
