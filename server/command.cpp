#include "command.h"

#include "text/utf8.h"

namespace velkaro::server {

Command parse_command(std::string_view line) {
  using K = Command::Kind;
  if (line == "chess") return {K::hello, {}};
  if (line == "new") return {K::open, {}};
  if (line == "code") return {K::code, {}};
  if (line == "quit") return {K::quit, {}};
  if (line == "join") return {K::join, {}};
  if (line.starts_with("join ")) return {K::join, line.substr(5)};
  if (line.starts_with("send ")) return {K::send, line.substr(5)};
  return {K::unknown, {}};
}

std::string_view message_kind(std::string_view message) {
  auto kind = message.substr(0, message.find('|'));
  while (!kind.empty() && kind.front() == '\n') kind.remove_prefix(1);
  while (!kind.empty() && kind.back() == '\n') kind.remove_suffix(1);
  return kind;
}

bool relayable(std::string_view message) {
  if (message.find('\0') != std::string_view::npos) return false;
  if (!text::is_utf8(message)) return false;
  auto kind = message_kind(message);
  return kind != "joined" && kind != "quit";
}

CodeText read_code(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return {CodeText::Shape::empty, {}};
  if (text.size() > 6) return {CodeText::Shape::malformed, {}};
  for (char c : text)
    if (c < '0' || c > '9') return {CodeText::Shape::malformed, {}};
  return {CodeText::Shape::digits, text};
}

}  // namespace velkaro::server
