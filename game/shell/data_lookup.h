// Where the game's data files (sounds/, human.bin) are looked for. Plain
// logic over folders it is given; game/platform/data_files.h asks the system
// for the program's own folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

// The folders to look in, first to last: the program's own folder, the data
// folder of an installation relative to it (<program folder>/../share/velkaro,
// so that an installed tree can be moved as a whole), the data folder of the
// prefix the program was configured to be installed into, and last the
// working directory (an empty path). An empty program folder (not known) or
// installed folder is left out, and so is a folder named twice.
std::vector<std::filesystem::path> data_folders(const std::filesystem::path& program_folder,
                                                const std::filesystem::path& installed_folder);

// `name` (a file or a folder) in the first of `folders` that holds it; when
// none does, `name` alone, relative to the working directory, so that the
// failure to open it names the file the player knows.
std::filesystem::path first_holding(const std::string& name, const std::vector<std::filesystem::path>& folders);

}  // namespace game
