// The player's moves and drops as plain logic: what one Enter on the board
// does to the game, and what the player and the friend are told.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "chess/board.h"
#include "game/board/effects.h"
#include "game/shell/state.h"

namespace game {

enum class EnterResult {
  Refused,  // not the player's turn, no piece, not the player's piece
  PickedUp,
  Cancelled,  // Enter on the square picked up
  Invalid,    // no legal move there; the piece is put back
  Moved,      // the opponent is to move
  GameOver,   // the move ended the game
};

// Which piece a pawn reaching its last rank becomes; asked only when the
// choice matters (not when the pawn is destroyed by its own capture).
using PromotionChoice = std::function<chess::PieceType(chess::Piece pawn, chess::Square to)>;

// The legal move the player means by putting the piece from `from` down on
// `to`, promotions aside: the plain move when there is one; otherwise
// castling, the king put down on its destination or on its own rook.
// `promotes` is set when the move needs a promotion piece.
std::optional<chess::Move> player_move(const chess::Board& board, chess::Square from, chess::Square to,
                                       bool* promotes = nullptr);

// One Enter on the cursor square (s.x, s.y): picks up, cancels, refuses or
// makes the move, on s.board and the rest of `s`, telling the player and,
// online, the friend; refused while the player looks back through the game.
// Only the grid is left to the caller.
EnterResult press_enter(SharedState& s, Effects& out, const PromotionChoice& choose);

// Plays the player's legal move as the second Enter of a move does, for
// every way a move is entered: what is said, played, sent and recorded, the
// promotion question (when `promotes`, the piece is asked through `choose`
// and `move` is a promotion to stand in for it), the game's end. The turn is
// the caller's to check.
EnterResult play_player_move(SharedState& s, Effects& out, chess::Move move, bool promotes,
                             const PromotionChoice& choose);

// Why the player cannot drop a piece now (crazyhouse), or nothing: first
// that the player is looking back through the game. Under the
// game's drop rule Move (s.drop_rule) the drop is the turn: first "It is not
// your turn.", and any number of drops, one a turn, may follow each other.
std::optional<std::string> drop_refusal(const SharedState& s);

// Why the piece the player has chosen cannot be put on the cursor square
// (a pawn on the first or last rank), or nothing. Asked after the choice, so
// after drop_refusal's reasons.
std::optional<std::string> placement_refusal(const SharedState& s, chess::Piece chosen);

// What a drop did.
enum class DropResult {
  Refused,   // said why; the piece is given back and the board left as it was
  Placed,    // the rule Placement: the piece is on the board, the player still moves
  Moved,     // the rule Move: the drop was the turn, the opponent is to move
  GameOver,  // the rule Move: the drop ended the game
};

// Drops `chosen`, which the player has taken out of s.pieces, on the cursor
// square as a piece of the player's colour, by the game's drop rule. Under
// Placement (the game's own rule) it is a placement, not a move: refused when
// placement_refusal refuses it or the position cannot take it. Under Move it
// is the rules library's drop, played as the player's move with all a move
// does (history entry, cue, the friend's lines, the turn, the end of the
// game): refused too when it is not the player's turn or would leave the
// king in check. Ctrl+D and a typed drop both come here. `pieces_before` is
// s.pieces as it was before `chosen` was taken out, which taking the turn
// back gives back in its order (without it, the piece comes back first).
DropResult drop_from_hand(SharedState& s, chess::Piece chosen, Effects& out,
                          const std::vector<chess::Piece>* pieces_before = nullptr);
// The same, true unless refused.
bool drop_piece(SharedState& s, chess::Piece chosen, Effects& out,
                const std::vector<chess::Piece>* pieces_before = nullptr);

}  // namespace game
