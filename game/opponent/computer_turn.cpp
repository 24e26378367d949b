// The computer's turn. The built-in search and the engines come later; until
// then the computer does not answer, and the player's commands all work.
#include "game/game.h"

namespace game {

void Mywin::ai() {}

void Mywin::check_ai(wxTimerEvent&) {}

}  // namespace game
