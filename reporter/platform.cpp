#include "reporter/platform.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#else
#  include <dlfcn.h>
#  include <pwd.h>
#  include <sys/utsname.h>
#  include <unistd.h>
#endif

namespace reporter::platform {

#ifdef _WIN32

namespace {
std::string environment(const char* name) {
    char* value = nullptr;
    std::size_t size = 0;
    if (_dupenv_s(&value, &size, name) != 0 || value == nullptr) return {};
    std::string result(value);
    std::free(value);
    return result;
}
}  // namespace

std::string user_data_folder() { return environment("APPDATA"); }

std::string name() {
#  if defined(_M_ARM64)
    return "Windows arm64";
#  elif defined(_M_X64) || defined(__x86_64__)
    return "Windows x86_64";
#  else
    return "Windows x86";
#  endif
}

// boost::stacktrace already names the module of each frame on Windows.
std::string code_location(const void*) { return {}; }

#else  // POSIX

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
    if (dladdr(const_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr) return {};
    const auto offset = reinterpret_cast<std::uintptr_t>(address) -
                        reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    char hex[32];
    std::snprintf(hex, sizeof hex, "%#jx", static_cast<std::uintmax_t>(offset));
    return std::string(" in ") + info.dli_fname + " (+" + hex + ')';
}

#endif

}  // namespace reporter::platform
