#include <algorithm>
#include <cctype>
#include <string>

#include "game/platform/high_contrast.h"

namespace game {

bool names_high_contrast_theme(std::string_view theme) {
  std::string name(theme);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // A theme given with a variant ("HighContrast:dark") is named before the colon.
  name = name.substr(0, name.find(':'));
  return name.find("highcontrast") != std::string::npos || name.ends_with("-hc");
}

}  // namespace game
