/*
 * Sorts client lines into commands and judges message texts and join codes, holding no state. The
 * views it returns point into the caller's text, which must outlive them.
 */
#include "server/command.h"

#include "text/utf8.h"

namespace server {

Command parse_command(std::string_view line) {
  using K = Command::Kind;
  if (line == "chess") return {K::Hello, {}};
  if (line == "new") return {K::Open, {}};
  if (line == "code") return {K::Code, {}};
  if (line == "quit") return {K::Quit, {}};
  if (line == "join") return {K::Join, {}};
  // With nothing after the space the argument is empty, as for a bare "join".
  if (line.starts_with("join ")) return {K::Join, line.substr(5)};
  if (line.starts_with("send ")) return {K::Send, line.substr(5)};
  return {K::Unknown, {}};
}

std::string_view message_kind(std::string_view message) {
  // Without a bar, find gives npos and the whole message is the kind.
  auto kind = message.substr(0, message.find('|'));
  while (!kind.empty() && kind.front() == '\n') kind.remove_prefix(1);
  while (!kind.empty() && kind.back() == '\n') kind.remove_suffix(1);
  return kind;
}

bool relayable(std::string_view message) {
  if (message.find('\0') != std::string_view::npos) return false;
  if (!text::is_utf8(message)) return false;
  // Trimmed first, so "joined" after a line feed is refused too.
  auto kind = message_kind(message);
  return kind != "joined" && kind != "quit";
}

CodeText read_code(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return {CodeText::Shape::Empty, {}};
  // Measured after trimming: " 042 " passes as three digits, seven digits are Malformed.
  if (text.size() > 6) return {CodeText::Shape::Malformed, {}};
  for (char c : text)
    if (c < '0' || c > '9') return {CodeText::Shape::Malformed, {}};
  return {CodeText::Shape::Digits, text};
}

}  // namespace server
