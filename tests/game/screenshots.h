// Screenshots for the window tests: the whole screen as the X server holds
// it, and where the tests keep what they took (VELKARO_SCREENSHOTS, or
// "screenshots" in the working folder) for a person to look at.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/image.h>

#include "x11_windows.h"

namespace game_test {

inline std::filesystem::path screenshot_folder() {
  const char* named = std::getenv("VELKARO_SCREENSHOTS");
  return named && *named ? std::filesystem::path(named) : std::filesystem::current_path() / "screenshots";
}

inline wxImage grab_screen() {
  const ScreenImage screen = X11Display().grab_screen();
  if (screen.pixels.empty()) return {};
  wxImage image(screen.width, screen.height);
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const std::uint32_t p = screen.pixels[std::size_t(y) * screen.width + x];
      image.SetRGB(x, y, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
  return image;
}

// Keeps the part of `shot` that `area` (screen coordinates) covers as NAME.png.
inline void keep_screenshot(const wxImage& shot, const wxRect& area, const std::string& name) {
  const wxRect shown = area.Intersect(wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
  if (!shot.IsOk() || shown.IsEmpty()) return;
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  std::filesystem::create_directories(screenshot_folder());
  shot.GetSubImage(shown).SaveFile(wxString((screenshot_folder() / (name + ".png")).string()), wxBITMAP_TYPE_PNG);
}

}  // namespace game_test
