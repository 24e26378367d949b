// Every sentence the game says about a move, and the move's entry in the
// history, in one place: what the player hears of their own move, of the
// computer's and of the friend's, and what the friend is told of the
// player's. Built from the rules library's MoveDescription and its pieces.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "chess/board.h"
#include "game/board/move_record.h"
#include "game/opponent/engine_failure.h"
#include "game/shell/options.h"

namespace game {

// The player's pick-up: "knight selected.".
std::string selected_sentence(chess::Piece piece);

// "knight at g1 to f3." (castling: the king to its own destination).
// Squares are said as `letters` asks; what goes to the friend and into the
// history keeps plain names.
std::string move_sentence(const chess::MoveDescription& d, SquareLetters letters = SquareLetters::Plain);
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
std::string captured_sentence(const chess::MoveDescription& d, SquareLetters letters = SquareLetters::Plain);
std::string captured_entry(const chess::MoveDescription& d);
// "the pawn on d5 is captured", for a sentence of another style to end with.
std::string en_passant_victim_clause(chess::Square captured_square, SquareLetters letters = SquareLetters::Plain);

// An atomic explosion's victim: "The black knight at f6 has been destroyed!"
// and " - explode knight at f6".
std::string destroyed_sentence(const chess::PlacedPiece& victim, SquareLetters letters = SquareLetters::Plain);
std::string destroyed_entry(const chess::PlacedPiece& victim);

// "The pawn at e8 has been promoted to a queen."
std::string promoted_sentence(const chess::MoveDescription& d, chess::Piece promoted,
                              SquareLetters letters = SquareLetters::Plain);

// The computer's crazyhouse drop: "The computer drops a knight at e5." and
// its history entry "dropped: knight at e5.".
std::string computer_drop_sentence(chess::Piece piece, chess::Square square,
                                   SquareLetters letters = SquareLetters::Plain);
std::string computer_drop_entry(chess::Piece piece, chess::Square square);

// A drop played as the turn (the drop rule Move), by any side: what the
// player and the friend hear of the player's drop, "knight dropped at f3.",
// and every side's history entry, "white knight dropped at f3".
std::string drop_move_sentence(chess::Piece piece, chess::Square square, SquareLetters letters = SquareLetters::Plain);
std::string drop_move_entry(chess::Piece piece, chess::Square square);
// Why a drop cannot be the player's turn: it would leave the king in check.
std::string king_left_in_check_sentence();

// After a move: "Check.", and whose turn it is ("It is white's turn."; after
// the friend's move, "It is your turn.").
std::string check_sentence();
// The check the opponent's move gives, as the player's options ask: "Check."
// or, naming the piece, "Check from the bishop on b5." (the side to move of
// `after` is the one in check).
std::string opponent_check_sentence(const chess::Board& after, const GameOptions& options);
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

// --- The styles of saying a move, from its record.
// Short algebraic read out: "knight f3", "pawn takes d5, check", "castles
// king side", "knight drops on f3", "pawn e8 promotes to queen", "knight from
// b1 to d2" (another knight could go there), "pawn takes d6 en passant, the
// pawn on d5 is captured", atomic's victims after "explosion:". The check is
// left off when `with_check` is false (a sentence that names the checking
// piece follows).
std::string short_algebraic_phrase(const MoveRecord& r, SquareLetters letters, bool with_check = true);
// The game's own sentences as one phrase for the history: "white knight from
// g1 to f3, capturing a pawn, check".
std::string sentences_phrase(const MoveRecord& r, SquareLetters letters);
// The game's own sentences of an opponent's move, one utterance each: the
// move, the capture, each piece destroyed and the promotion.
std::vector<std::string> sentences_texts(const MoveRecord& r, SquareLetters letters);
// The move with its colour in the chosen style, as P reads it ("white bishop takes f6").
std::string history_phrase(const MoveRecord& r, const GameOptions& options);
// The moves numbered in the chosen style ("Move 11: white bishop takes f6,
// black queen takes f6. Move 12: …"): the last `full_moves` full moves, or
// all of them with 0. `saved` are history entries of a loaded game, whose
// moves have no records: said first, as they were saved.
std::string history_text(std::span<const MoveRecord> records, int full_moves, const GameOptions& options,
                         std::span<const std::string> saved = {});

// The end of a game by the players' own word: the computer's answer to the
// player's offer of a draw, an accepted draw, the question before resigning,
// what the player hears on resigning and what the friend hears of it, each
// with its cue.
std::string computer_declines_draw_sentence();
std::string draw_by_agreement_sentence();
std::string resign_question();
std::string you_resigned_sentence();
std::string friend_resigned_sentence();
extern const char* const RESIGNED_CUE;         // the player's: "lose.ogg"
extern const char* const FRIEND_RESIGNED_CUE;  // the friend's: "win.ogg"

// Taking back: "Your move knight at g1 to f3 has been taken back." in the
// game's own sentences, "Your move knight f3 has been taken back." in short
// algebraic (up to its first comma: no check, en passant victim or explosion
// list, which would break the sentence); the sentence without the move when
// its record is missing; and "There is no move to take back.".
std::string taken_back_sentence(const MoveRecord& r, const GameOptions& options);
std::string taken_back_sentence();
std::string nothing_to_take_back_sentence();
// The same for the friend's move, online: "Your friend's move pawn at e2 to
// e4 has been taken back."
std::string friends_move_taken_back_sentence(const MoveRecord& r, const GameOptions& options);

// The questions of an online game: the friend's asking to take back and
// offering a draw, as the player's message box asks them; what the asker
// hears on asking and on a refusal; and a question asked while the last one
// still waits for its answer.
std::string takeback_question();
std::string takeback_asked_sentence();
std::string friend_disagrees_sentence();
std::string draw_question();
std::string draw_offered_sentence();
std::string friend_declines_draw_sentence();
std::string question_pending_sentence();

// Looking back through the game: a move with its number and side in the
// chosen style ("Move 12, black: knight takes e4." or "Move 12, black: knight
// from f6 to e4, capturing a pawn."); the start ("The start of the game.", or
// for a loaded game "The position the game was loaded in."), and the same
// again as the end no step goes beyond ("This is the start of the game.");
// the other end, "This is the present position."; the return, "Back to the
// game."; where the player is looking ("You are looking at move 12.",
// `number` 0 for the start) and why no move can be made meanwhile (the same,
// then "Press Control End to return to the game.").
std::string looked_at_move_sentence(const MoveRecord& r, const GameOptions& options);
// The move alone in the chosen style, without its side or number: "knight
// takes e4, check" or "knight from f6 to e4, capturing a pawn, check".
std::string move_phrase(const MoveRecord& r, const GameOptions& options);
std::string looked_at_start_sentence(bool loaded);
std::string no_earlier_position_sentence(bool loaded);
std::string present_position_sentence();
std::string back_to_the_game_sentence();
std::string looking_at_sentence(int number, bool loaded);
std::string looking_back_refusal_sentence(int number, bool loaded);
// A finished game opened to look back through: what the player hears as it
// opens ("This game is over: 1-0. Control Left looks back through its
// moves."), and why it takes no move ("This game is over.").
std::string finished_game_sentence(const std::string& result);
std::string finished_game_refusal_sentence();

// What the game tells the player when the engine fails so.
const char* failure_sentence(EngineFailure failure);

}  // namespace game
