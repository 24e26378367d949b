// What the reporter's system services share on every system.
#include "reporter/platform.h"

#include <cstdint>
#include <cstdio>

namespace reporter::platform {

std::string location_in_module(const char* module_file, const void* module_base, const void* address) {
  const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module_base);
  char hex[32];
  std::snprintf(hex, sizeof hex, "%#jx", static_cast<std::uintmax_t>(offset));
  return std::string(" in ") + module_file + " (+" + hex + ')';
}

}  // namespace reporter::platform
