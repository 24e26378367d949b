#include "game/board/announcements.h"

#include "game/board/square_text.h"

namespace game {

using namespace chess;

const char* const FRIEND_CAPTURE_MARK = "Capture: ";
const char* const CHECK_MARK = "Check: ";

std::string selected_sentence(Piece piece) { return piece_name(piece) + " selected."; }

std::string move_sentence(const MoveDescription& d) {
  return piece_name(d.piece) + " at " + square_name(d.from) + " to " + square_name(d.to) + ".";
}

std::string move_entry(Piece moved, Square from, Square to) {
  return std::string(colour_word(color_of(moved))) + " " + piece_name(moved) + " from " + square_name(from) + " to " +
         square_name(to);
}

std::string move_entry(const MoveDescription& d) {
  return std::string(colour_word(d.side)) + " " + piece_name(d.piece) + " from " + square_name(d.from) + " to " +
         square_name(d.to);
}

std::string captured_sentence(Piece captured) { return piece_name(captured) + " captured!"; }

std::string captured_entry(Piece captured) { return " - captured " + piece_name(captured); }

std::string en_passant_victim_clause(Square captured_square) {
  return "the pawn on " + square_name(captured_square) + " is captured";
}

std::string captured_sentence(const MoveDescription& d) {
  if (!d.en_passant) return captured_sentence(d.captured);
  std::string sentence = en_passant_victim_clause(d.captured_square) + " en passant.";
  sentence[0] = 'T';
  return sentence;
}

std::string captured_entry(const MoveDescription& d) {
  if (!d.en_passant) return captured_entry(d.captured);
  return captured_entry(d.captured) + " on " + square_name(d.captured_square) + " en passant";
}

std::string destroyed_sentence(const PlacedPiece& victim) {
  return std::string("The ") + colour_word(color_of(victim.piece)) + " " + piece_name(victim.piece) + " at " +
         square_name(victim.square) + " has been destroyed!";
}

std::string destroyed_entry(const PlacedPiece& victim) {
  return " - explode " + piece_name(victim.piece) + " at " + square_name(victim.square);
}

std::string promoted_sentence(const MoveDescription& d, Piece promoted) {
  return "The " + piece_name(d.piece) + " at " + square_name(d.to) + " has been promoted to a " + piece_name(promoted) +
         ".";
}

std::string computer_drop_sentence(Piece piece, Square square) {
  return "The computer drops a " + piece_name(piece) + " at " + square_name(square) + ".";
}

std::string computer_drop_entry(Piece piece, Square square) {
  return "dropped: " + piece_name(piece) + " at " + square_name(square) + ".";
}

std::string drop_move_sentence(Piece piece, Square square) {
  return piece_name(piece) + " dropped at " + square_name(square) + ".";
}

std::string drop_move_entry(Piece piece, Square square) {
  return std::string(colour_word(color_of(piece))) + " " + piece_name(piece) + " dropped at " + square_name(square);
}

std::string king_left_in_check_sentence() { return "That move would leave your king in check."; }

std::string check_sentence() { return "Check."; }

std::string turn_sentence(Color to_move) { return to_move == WHITE ? "It is white's turn." : "It is black's turn."; }

std::string your_turn_sentence() { return "It is your turn."; }

std::string check_sentence(const Board& after) {
  if (after.variant() != Variant::ThreeCheck) return check_sentence();
  // The side that gave the check is the one that has just moved.
  static const char* const ORDINALS[] = {"first", "second", "third"};
  const int given = after.position().checks_given(~after.side_to_move());
  if (given < 1 || given > 3) return check_sentence();
  return std::string("Check, the ") + ORDINALS[given - 1] + " of three.";
}

std::string check_count_sentence(int white, int black) {
  if (white == 0 && black == 0) return "No checks have been given.";
  const std::string white_part = white == 0   ? "White has given no checks"
                                 : white == 1 ? "White has given 1 check"
                                              : "White has given " + std::to_string(white) + " checks";
  return white_part + ", black " + (black == 0 ? "none" : std::to_string(black)) + ".";
}

std::string friend_capture_entry(Square square) { return FRIEND_CAPTURE_MARK + square_name(square); }

std::string with_check_mark(const std::string& entry) { return CHECK_MARK + entry; }

std::string friend_picked_up_sentence(Piece piece, Square square) {
  return "Friend has picked up the " + piece_name(piece) + " at " + square_name(square) + ".";
}

std::string friend_cancelled_sentence() { return "Friend canceled the move."; }

// The square as two numbers, not its name: intended, the friend has always heard it so.
std::string friend_placed_sentence(Piece piece, int file, int rank) {
  return "Friend places a " + piece_name(piece) + " at " + std::to_string(file) + ", " + std::to_string(rank) + ".";
}

const char* failure_sentence(EngineFailure failure) {
  switch (failure) {
    case EngineFailure::CannotStart:
      return "Unable to load engine.";
    case EngineFailure::CannotPlayVariant:
      return "This engine cannot play this variant.";
    case EngineFailure::Stopped:
      return "The engine stopped working.";
    case EngineFailure::IllegalMove:
      return "The engine made an illegal move.";
  }
  return "The engine stopped working.";
}

}  // namespace game
