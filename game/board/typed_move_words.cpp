/*
 * Builds the sentences spoken about typed moves from piece types, squares and the reader's refusal
 * reason. Each reason uses its own fields of the typed move, so a reason must come with the
 * squares or pieces its sentence names.
 */
#include "game/board/typed_move_words.h"

#include <vector>

namespace game {

using namespace chess;

// The extern declaration in the header gives this name external linkage; a const at namespace
// scope would otherwise be visible in this source alone.
const char* const TYPED_MOVE_PROMPT = "Your move?";

namespace {

std::string plural(PieceType piece) { return std::string(piece_type_name(piece)) + "s"; }

// "b1", "b1 and g1", "e1, e2 and e3".
std::string square_list(const std::vector<Square>& squares) {
  std::string out;
  for (std::size_t i = 0; i < squares.size(); ++i) {
    // The last square is joined by "and", earlier ones by a comma: of three squares, index 1 gets
    // ", " and index 2 gets " and ". A single square gets no separator.
    if (i > 0) out += i + 1 == squares.size() ? " and " : ", ";
    out += square_name(squares[i]);
  }
  return out;
}

}  // namespace

std::string which_piece_question(PieceType piece) { return std::string("Which ") + piece_type_name(piece) + "?"; }

std::string from_square_entry(Square from) { return "From " + square_name(from) + "."; }

std::string typed_move_refusal(const TypedMove& t, const std::string& typed) {
  // Worked out before the reason is known, so a refusal without a target square must be tolerated
  // here; it leaves the text empty.
  const std::string to = is_square(t.to) ? square_name(t.to) : "";
  switch (t.refusal) {
    case TypedRefusal::Unreadable:
      return "That is not a move I can read: " + typed + ".";
    case TypedRefusal::NoPieceCanGo:
      return "There is no piece that can go to " + to + ".";
    case TypedRefusal::PiecesCannotGo:
      // One piece is named in the singular with its square; otherwise the plural and the joined
      // list are used, as in "The knights on b1 and g1 cannot go to d4."
      if (t.pieces.size() == 1)
        return std::string("The ") + piece_type_name(t.piece) + " on " + square_name(t.pieces[0]) + " cannot go to " +
               to + ".";
      return "The " + plural(t.piece) + " on " + square_list(t.pieces) + " cannot go to " + to + ".";
    case TypedRefusal::NoPieceOn:
      return "There is no piece on " + square_name(t.from) + ".";
    case TypedRefusal::NotYourPiece:
      return "The piece on " + square_name(t.from) + " is not yours.";
    case TypedRefusal::LeavesKingInCheck:
      return "That move would leave your king in check.";
    case TypedRefusal::ExplodesOwnKing:
      return "That capture would blow up your own king.";
    case TypedRefusal::GivesCheckInRace:
      return "In racing kings no move may give check.";
    case TypedRefusal::MustCapture:
      return "You must capture when a capture is possible.";
    case TypedRefusal::CannotCastle:
      return t.king_side ? "You cannot castle king side now." : "You cannot castle queen side now.";
    // Leaves the switch for the general sentence below, which names no square or piece.
    case TypedRefusal::NotAllowed:
      break;
  }
  return "That move is not allowed.";
}

std::string no_drops_sentence() { return "There are no drops in this game."; }

std::string nothing_to_drop_sentence(PieceType piece) {
  return std::string("You have no ") + piece_type_name(piece) + " to drop.";
}

}  // namespace game
