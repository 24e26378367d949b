/*
 * Builds the text font from the size option, at each call.
 */
#include "game/shell/text_size.h"

#include "game/board/board_picture.h"
#include "game/shell/state.h"

namespace game {

wxFont text_font() { return wxFont(wxFontInfo(dialog_points(g.options.text_size))); }

}  // namespace game
