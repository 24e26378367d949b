// Chat with the friend in an online game; it comes with online play.
#include "game/game.h"

namespace game {

void Mywin::chat(wxCommandEvent&) {}

}  // namespace game
