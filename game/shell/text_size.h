// The game's text at the size the player chose (the option "Text size"):
// menus, lists and the game's own dialogs use it and are sized to it.
#pragma once

#include <wx/font.h>

namespace game {

wxFont text_font();

}  // namespace game
