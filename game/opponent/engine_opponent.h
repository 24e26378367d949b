// An external UCI engine as the computer's side of a game.
#pragma once

#include <memory>
#include <string>

#include "chess/board.h"
#include "game/opponent/opponent.h"
#include "game/shell/state.h"

namespace game {

// Starts the engine of `record` for a game beginning with `board`; nothing,
// with what the player is to be told in *why, when it cannot play it.
std::unique_ptr<Opponent> start_engine_opponent(const EngineRecord& record, const chess::Board& board,
                                                std::string* why);

}  // namespace game
