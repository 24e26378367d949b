/*
 * Turns the prompt's text into complete server lines, one command to a line.
 */
#include "game/online/chat_lines.h"

#include <algorithm>

namespace game {

std::string one_line(const std::string& text) {
  std::string line = text;
  std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
  return line;
}

std::vector<std::string> chat_lines(const std::string& text) {
  const std::string line = one_line(text);
  // Tested after stripping, so a text of nothing but line breaks counts as aborted.
  if (line.empty()) return {"send speak|Your friend aborted the prompt.\n"};
  return {"send play|chat.ogg\n", "send speak|" + line + "\n"};
}

}  // namespace game
