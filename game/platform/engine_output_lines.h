// Cuts what an engine program prints into lines, whatever the operating
// system's pipe calls that read it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

namespace game {

// Output that never ends a line is handed on in pieces of this size, so a
// broken engine cannot make the game hold it all.
inline constexpr std::size_t LONGEST_ENGINE_LINE = 1 << 20;

// The next line (without "\n" or "\r\n"), reading more with
// read_chunk(char* buffer, std::size_t size) -> bytes read, 0 once the output
// has ended; nothing once it has ended and every line was handed on.
// `unread` and `ended` keep what was read but not yet handed on between calls.
template <class ReadChunk>
std::optional<std::string> next_output_line(std::string& unread, bool& ended, ReadChunk read_chunk) {
  for (;;) {
    std::size_t end = unread.find('\n');
    if (end != std::string::npos || unread.size() >= LONGEST_ENGINE_LINE || (ended && !unread.empty())) {
      if (end == std::string::npos) end = std::min(unread.size(), LONGEST_ENGINE_LINE);
      std::string line = unread.substr(0, end);
      unread.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    if (ended) return std::nullopt;
    char chunk[4096];
    const std::size_t got = read_chunk(chunk, sizeof chunk);
    if (got == 0)
      ended = true;
    else
      unread.append(chunk, got);
  }
}

}  // namespace game
