/*
 * Builds a priority-ordered list of candidate folders, then returns the first place where a wanted
 * name exists.
 */
#include "game/shell/data_lookup.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace game {

std::vector<fs::path> data_folders(const fs::path& program_folder, const fs::path& installed_folder) {
  std::vector<fs::path> folders;
  // Compares folders by spelling alone, without touching the disk: with program folder
  // "/opt/v/bin" the second entry becomes "/opt/v/share/velkaro", so an installed folder written
  // that way is not added again.
  const auto add = [&](const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    if (!normal.has_filename()) normal = normal.parent_path();  // "a/b/" is "a/b"
    if (std::find(folders.begin(), folders.end(), normal) == folders.end()) folders.push_back(normal);
  };
  if (!program_folder.empty()) {
    add(program_folder);
    add(program_folder / ".." / "share" / "velkaro");
  }
  if (!installed_folder.empty()) add(installed_folder);
  folders.emplace_back();  // the working directory
  return folders;
}

fs::path first_holding(const std::string& name, const std::vector<fs::path>& folders) {
  for (const fs::path& folder : folders) {
    std::error_code unreadable;  // a folder that cannot be looked into holds nothing
    if (fs::exists(folder / name, unreadable)) return folder / name;
  }
  return name;
}

}  // namespace game
