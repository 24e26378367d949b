// Why an engine program gave no move: told to the player by
// failure_sentence (game/board/announcements.h).
#pragma once

namespace game {

enum class EngineFailure { CannotStart, CannotPlayVariant, Stopped, IllegalMove };

}  // namespace game
