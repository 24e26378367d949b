// The reporter's system services on Linux and other POSIX systems.
#include "reporter/platform.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>

namespace reporter::platform {

// Answers come from the environment, the password database, uname() and the dynamic linker. With
// XDG_DATA_HOME unset or relative and HOME=/home/user, user_data_folder() gives
// /home/user/.local/share; an unset or empty HOME falls back to the account's home directory.
std::string xdg_base_folder(const char* variable, const char* below_home) {
  const char* xdg = std::getenv(variable);
  if (xdg != nullptr && xdg[0] == '/') return xdg;

  std::string home;
  if (const char* env_home = std::getenv("HOME"); env_home != nullptr && env_home[0] != '\0') {
    home = env_home;
  } else if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    home = entry->pw_dir;
  }
  if (home.empty()) return {};
  return home + "/" + below_home;
}

std::string user_data_folder() { return xdg_base_folder("XDG_DATA_HOME", ".local/share"); }

std::string name() {
  utsname info{};
  if (uname(&info) != 0) return "unknown";
  return std::string(info.sysname) + ' ' + info.release + ' ' + info.machine;
}

std::string code_location(const void* address) {
  Dl_info info{};
  // dladdr() reports failure with 0, unlike uname() above, where 0 means success. An address
  // outside every loaded object gives an empty string.
  if (dladdr(const_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr) return {};
  return location_in_module(info.dli_fname, info.dli_fbase, address);
}

}  // namespace reporter::platform
