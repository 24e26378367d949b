// The start of every game, offline or online, host or guest: plain logic on
// the shared state, no wx.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chess/board.h"
#include "game/shell/state.h"

namespace game {

struct NewGame {
  std::string mode;  // "offline" or "online"
  bool plays_white = true;
  std::string tag;  // the variant tag
  chess::Board board;
  DropRule drops = DropRule::Placement;              // the crazyhouse drop rule chosen for the game
  std::optional<clock::TimeControl> time_control{};  // nothing: no clock
};

// The drop rule a game of the tag follows when `chosen` is asked for: only
// crazyhouse drops, every other game keeps Placement (and so its own bytes
// in saved games and board messages).
DropRule drop_rule_for(std::string_view tag, DropRule chosen);

// Puts the new game in s and forgets everything of the game before: the
// picked-up piece, the move list, both lists of captured pieces, the drop made
// this turn, the opponent's last move and the turns kept for taking back. The game's drop rule is
// drop_rule_for(tag, drops). With a time control, both clocks are full and
// stopped (s.time_source's) until the board opens. The game's start is the
// board's first position (a caller whose game had a placement before its
// first move sets s.game_start itself); a loaded game's tags and its end are
// forgotten too.
void start_game(SharedState& s, NewGame game);

}  // namespace game
