// Writing a whole file so that it is never left half-written: the bytes go to
// a temporary file beside the target, which is flushed and then renamed over it.
#pragma once

#include <filesystem>
#include <string_view>

namespace game {

// Writes `bytes` as the whole content of `file`. True when the file now holds
// them; false when anything failed, in which case the temporary file is gone
// and the old file (if any) is untouched.
bool write_file_atomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace game
