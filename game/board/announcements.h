// Every sentence the game says about a move, and the move's entry in the
// history, in one place: what the player hears of their own move, of the
// computer's and of the friend's, and what the friend is told of the
// player's. Built from the rules library's MoveDescription and its pieces.
#pragma once

#include <string>

#include "chess/board.h"
#include "game/opponent/engine_failure.h"

namespace game {

// The player's pick-up: "knight selected.".
std::string selected_sentence(chess::Piece piece);

// "knight at g1 to f3." (castling: the king to its own destination).
std::string move_sentence(const chess::MoveDescription& d);
// The history entry of a move: "white knight from g1 to f3"; the pieces it
// takes and destroys are appended with captured_entry and destroyed_entry.
std::string move_entry(const chess::MoveDescription& d);
// The same for a move known only by its piece and squares (the friend's).
std::string move_entry(chess::Piece moved, chess::Square from, chess::Square to);

// "pawn captured!" and " - captured pawn".
std::string captured_sentence(chess::Piece captured);
std::string captured_entry(chess::Piece captured);
// The same for a move: en passant names the pawn taken, which stood beside
// the square moved to ("The pawn on d5 is captured en passant." and
// " - captured pawn on d5 en passant"); every other capture as above.
std::string captured_sentence(const chess::MoveDescription& d);
std::string captured_entry(const chess::MoveDescription& d);
// "the pawn on d5 is captured", for a sentence of another style to end with.
std::string en_passant_victim_clause(chess::Square captured_square);

// An atomic explosion's victim: "The black knight at f6 has been destroyed!"
// and " - explode knight at f6".
std::string destroyed_sentence(const chess::PlacedPiece& victim);
std::string destroyed_entry(const chess::PlacedPiece& victim);

// "The pawn at e8 has been promoted to a queen."
std::string promoted_sentence(const chess::MoveDescription& d, chess::Piece promoted);

// The computer's crazyhouse drop: "The computer drops a knight at e5." and
// its history entry "dropped: knight at e5.".
std::string computer_drop_sentence(chess::Piece piece, chess::Square square);
std::string computer_drop_entry(chess::Piece piece, chess::Square square);

// A drop played as the turn (the drop rule Move), by any side: what the
// player and the friend hear of the player's drop, "knight dropped at f3.",
// and every side's history entry, "white knight dropped at f3".
std::string drop_move_sentence(chess::Piece piece, chess::Square square);
std::string drop_move_entry(chess::Piece piece, chess::Square square);
// Why a drop cannot be the player's turn: it would leave the king in check.
std::string king_left_in_check_sentence();

// After a move: "Check.", and whose turn it is ("It is white's turn."; after
// the friend's move, "It is your turn.").
std::string check_sentence();
std::string turn_sentence(chess::Color to_move);
std::string your_turn_sentence();
// The check a move gives, seen in the position after it: in three-check with
// its count for the side that gave it ("Check, the second of three."), else
// "Check.".
std::string check_sentence(const chess::Board& after);
// Both sides' checks so far in three-check: "White has given 1 check, black 2.".
std::string check_count_sentence(int white, int black);

// The friend's own history entries: a square emptied ("Capture: e5"), and a
// move that gives check marked so ("Check: black queen from d8 to h4").
std::string friend_capture_entry(chess::Square square);
std::string with_check_mark(const std::string& entry);
// The prefixes those entries start with.
extern const char* const FRIEND_CAPTURE_MARK;
extern const char* const CHECK_MARK;

// What the friend hears of the player's pick-up, cancel and drop. The drop
// names its square as file and rank numbers ("4, 3"), as the game always has.
std::string friend_picked_up_sentence(chess::Piece piece, chess::Square square);
std::string friend_cancelled_sentence();
std::string friend_placed_sentence(chess::Piece piece, int file, int rank);

// What the game tells the player when the engine fails so.
const char* failure_sentence(EngineFailure failure);

}  // namespace game
