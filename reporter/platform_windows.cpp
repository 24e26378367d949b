// The reporter's system services on Windows.
#include "reporter/platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace reporter::platform {

namespace {
// In the ANSI code page, as the narrow file functions that open the log take
// it. (_dupenv_s is missing from MinGW's msvcrt; getenv draws MSVC warnings.)
std::string environment(const char* name) {
  const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size == 0) return {};
  std::string value(size, '\0');
  const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
  if (length == 0 || length >= size) return {};
  value.resize(length);
  return value;
}
}  // namespace

// The local, not the roaming, application data: an error log belongs to this
// machine and should not travel with the user's profile.
std::string user_data_folder() { return environment("LOCALAPPDATA"); }

std::string name() {
#if defined(_M_ARM64)
  return "Windows arm64";
#elif defined(_M_X64) || defined(__x86_64__)
  return "Windows x86_64";
#else
  return "Windows x86";
#endif
}

// Frames without a source line get their module and offset on Windows too:
// boost::stacktrace names frames there only where the debugging engine finds
// symbols, which it does not for MinGW's DWARF debug info.
std::string code_location(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(address), &module)) {
    return {};
  }
  char file[MAX_PATH];
  const DWORD length = GetModuleFileNameA(module, file, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return location_in_module(file, module, address);
}

}  // namespace reporter::platform
