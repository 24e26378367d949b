// The few things the reporter asks of the operating system, kept apart so that
// each system's code stays in one small file (platform_posix.cpp,
// platform_windows.cpp).
#pragma once

#include <string>

namespace reporter::platform {

// The folder where programs keep the user's data (without the program's own
// sub-folder); empty when the environment names none.
std::string user_data_folder();

#ifndef _WIN32
// An XDG base folder: $variable when it holds an absolute path (a relative one
// is invalid and ignored), else `below_home` inside the home folder; empty when
// there is no home folder.
std::string xdg_base_folder(const char* variable, const char* below_home);
#endif

// A short description of the system, such as "Linux 6.1.0 x86_64".
std::string name();

// Where a code address lies: " in <module file> (+0x<offset in it>)", enough
// to look the line up later with addr2line (on Windows the offset is from the
// module's load address: add the image base objdump -p shows); empty when
// unknown.
std::string code_location(const void* address);

// The text code_location() gives for an address in the module loaded at
// module_base from module_file.
std::string location_in_module(const char* module_file, const void* module_base, const void* address);

}  // namespace reporter::platform
