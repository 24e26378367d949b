// Whether the system shows its high-contrast theme, which the board then
// follows whatever the player's own choice of colours.
#pragma once

#include <string_view>

namespace game {

bool system_high_contrast();

// Whether a GTK theme name is one of the high-contrast themes
// ("HighContrast", "HighContrastInverse", "Adwaita-hc"), case aside.
bool names_high_contrast_theme(std::string_view theme);

}  // namespace game
