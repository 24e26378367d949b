// The player gives up the game (after saying yes to resign_question()).
#pragma once

#include "chess/types.h"
#include "game/board/effects.h"
#include "game/shell/state.h"

namespace game {

// Says the loss ("lose.ogg", "You resigned. You lose!"); online the friend is
// sent their win ("win.ogg", "Your friend resigned. You win!"), the
// resignation itself and then "quit" for the server, as every game end
// online. Returns the winner, the player's opponent: the game is over, and
// the caller ends it as any other (the screen goes back to the menu).
chess::Winner resign(SharedState& s, Effects& out);

}  // namespace game
