#include "game/platform/data_files.h"

#include <system_error>
#include <vector>

#include "game/shell/data_lookup.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace game {

#ifdef _WIN32

fs::path program_folder() {
  // A null module is the process's executable; the buffer grows until the
  // whole path fits (a long path may pass MAX_PATH).
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return fs::path(std::wstring(buffer.data(), length)).parent_path();
    buffer.resize(buffer.size() * 2);
  }
}

#else

fs::path program_folder() {
  std::error_code unknown;
  const fs::path program = fs::read_symlink("/proc/self/exe", unknown);
  return unknown ? fs::path() : program.parent_path();
}

#endif

fs::path find_data_file(const std::string& name) {
#ifdef VELKARO_INSTALLED_DATA
  const fs::path installed = fs::path(VELKARO_INSTALLED_DATA);
#else
  const fs::path installed;
#endif
  return first_holding(name, data_folders(program_folder(), installed));
}

}  // namespace game
