/*
 * Asks Windows on every call, so a theme change shows at once; a failed query counts as off.
 */
#include <windows.h>

#include "game/platform/high_contrast.h"

namespace game {

bool system_high_contrast() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace game
