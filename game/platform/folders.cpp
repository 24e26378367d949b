/*
 * Looks the folder up in the environment: directly on Windows, through the reporter's XDG helper
 * elsewhere.
 */
#include "game/platform/folders.h"

#include <cstdlib>

#ifndef _WIN32
#include "reporter/platform.h"
#endif

namespace game {

#ifdef _WIN32

std::filesystem::path user_config_folder() {
  // Read as wide text, so characters outside the ANSI code page survive.
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  if (appdata == nullptr || *appdata == L'\0') return {};
  return std::filesystem::path(appdata);
}

#else

std::filesystem::path user_config_folder() {
  return std::filesystem::path(reporter::platform::xdg_base_folder("XDG_CONFIG_HOME", ".config"));
}

#endif

}  // namespace game
