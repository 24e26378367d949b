// The folders the game keeps the user's files in.
#pragma once

#include <filesystem>

namespace game {

// The user's roaming configuration folder: %APPDATA% on Windows; on other
// systems $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
// Empty when the environment names none.
std::filesystem::path user_config_folder();

}  // namespace game
