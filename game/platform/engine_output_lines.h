// Cuts what an engine program prints into lines, whatever the operating
// system's pipe calls that read it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace game {

// A longer line is handed on in pieces of this size (the last one shorter),
// so a broken engine cannot make the game hold it all.
inline constexpr std::size_t LONGEST_ENGINE_LINE = 1 << 20;

// The next line without its ending ("\n" or "\r\n"), reading more with
// read_chunk(char* buffer, std::size_t size) -> bytes read, 0 once the output
// has ended; nothing once it has ended and every line was handed on. A line
// of up to LONGEST_ENGINE_LINE bytes comes whole; the pieces of a longer one
// hold every byte of it, a "\r" within it included. `unread` and `ended`
// keep what was read but not yet handed on between calls.
template <class ReadChunk>
std::optional<std::string> next_output_line(std::string& unread, bool& ended, ReadChunk read_chunk) {
  // Only what was read since the last look is searched for the line's end,
  // so a line that comes a byte at a time costs no more than one read whole.
  for (std::size_t searched = 0;;) {
    const std::size_t newline = unread.find('\n', searched);
    searched = unread.size();
    // The first line so far, without its ending: a "\r" last of all may be
    // the start of one.
    std::size_t length = newline != std::string::npos ? newline : unread.size();
    if (length > 0 && unread[length - 1] == '\r') --length;
    if (length > LONGEST_ENGINE_LINE) {
      std::string piece = unread.substr(0, LONGEST_ENGINE_LINE);
      unread.erase(0, LONGEST_ENGINE_LINE);
      return piece;
    }
    if (newline != std::string::npos || (ended && !unread.empty())) {
      std::string line = unread.substr(0, length);
      unread.erase(0, newline != std::string::npos ? newline + 1 : unread.size());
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
