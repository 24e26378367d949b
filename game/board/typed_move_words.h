// What the game says about a typed move: the prompt, the question of an
// ambiguous move and its entries, and why a typed move is refused.
#pragma once

#include <string>

#include "chess/san.h"

namespace game {

// The prompt's question: "Your move?".
extern const char* const TYPED_MOVE_PROMPT;

// "Which knight?" and its entries "From b1.".
std::string which_piece_question(chess::PieceType piece);
std::string from_square_entry(chess::Square from);

// Why the move typed as `typed` cannot be played: "There is no piece that
// can go to g3.", "The knight on g1 cannot go to g3.", "The knights on b1
// and g1 cannot go to d4.", "That is not a move I can read: hello." ...
std::string typed_move_refusal(const chess::TypedMove& t, const std::string& typed);

// A typed drop outside the games whose captured pieces may be put back, and
// a drop of a piece the player does not hold.
std::string no_drops_sentence();
std::string nothing_to_drop_sentence(chess::PieceType piece);

}  // namespace game
