// Commands of the board whose work lands separately; until then they do nothing.
#include "game/game.h"

namespace game {

void Mywin::savegame(wxCommandEvent&) {}
void Mywin::exm(wxCommandEvent&) {}
void Mywin::loadgame() {}

}  // namespace game
