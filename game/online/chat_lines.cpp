/*
 * Turns typed text into the lines sent to the friend; breaks are stripped first, so a text of
 * nothing but line breaks counts as empty.
 */
#include "game/online/chat_lines.h"

#include <algorithm>

#include "game/online/server_lines.h"

namespace game {

std::string one_line(const std::string& text) {
  std::string line = text;
  std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
  return line;
}

std::vector<std::string> chat_lines(const std::string& text) {
  const std::string line = one_line(text);
  if (line.empty()) return {speak_line("Your friend aborted the prompt.")};
  return {play_line("chat.ogg"), speak_line(line)};
}

}  // namespace game
