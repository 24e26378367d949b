// This program's data files, found beside it, in its installation or in the
// working directory (game/shell/data_lookup.h gives the order).
#pragma once

#include <filesystem>
#include <string>

namespace game {

// The folder of this process's executable (on Linux the program, not the
// game module, which is a library of its own); empty when the system does
// not tell.
std::filesystem::path program_folder();

// The data file or folder `name` (such as "sounds" or "human.bin") where it is
// found first; `name` alone when it is found nowhere.
std::filesystem::path find_data_file(const std::string& name);

}  // namespace game
