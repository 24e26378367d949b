// The start of every game, offline or online, host or guest: plain logic on
// the shared state, no wx.
#pragma once

#include <string>

#include "chess/board.h"
#include "game/shell/state.h"

namespace game {

struct NewGame {
  std::string mode;  // "offline" or "online"
  bool plays_white = true;
  std::string tag;  // the variant tag
  chess::Board board;
};

// Puts the new game in s and forgets everything of the game before: the
// picked-up piece, the move list, both lists of captured pieces, the drop made
// this turn and the opponent's last move.
void start_game(SharedState& s, NewGame game);

}  // namespace game
