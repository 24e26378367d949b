// The end of a game as the player hears it, and as the friend is told it
// when the player's own move ended the game.
#pragma once

#include <string>

#include "chess/types.h"
#include "game/board/effects.h"

namespace game {

// The sentence that says what ended the game: "Checkmate!", "The king has
// reached the centre.", "The same position has occurred three times." ...
// A stalemate in suicide says how it was decided.
std::string end_reason_text(const chess::Outcome& outcome, chess::Variant variant);

// Speaks the end to the player playing `player`: what happened, then a win
// ("win.ogg", "You win!"), a loss ("lose.ogg", "You lose!") or a draw
// ("The game is a draw."). With `tell_friend`, the friend is sent the same
// seen from the other side, then the server is told the game is over.
void announce_game_end(const chess::Outcome& outcome, chess::Variant variant, chess::Color player, bool tell_friend,
                       Effects& out);

}  // namespace game
