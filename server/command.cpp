/*
 * Turns a client's line into a command and checks the text it carries. Arguments, message kinds
 * and code digits are views into the caller's text, so that text must outlive them. relayable()
 * builds on valid_utf8() and message_kind(); read_code() checks the code text of a join.
 */
#include "command.h"

namespace velkaro::server {

Command parse_command(std::string_view line) {
  using K = Command::Kind;
  if (line == "chess") return {K::hello, {}};
  if (line == "new") return {K::open, {}};
  if (line == "code") return {K::code, {}};
  if (line == "quit") return {K::quit, {}};
  if (line == "join") return {K::join, {}};
  // With nothing after the space the argument is empty, the same as for a bare join.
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

bool valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra;
    unsigned min;
    unsigned value;
    if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, value = c & 0x07;
    } else {
      return false;
    }
    // i + extra is the index of the sequence's last byte, so one cut off by the end of the text is
    // refused.
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      value = (value << 6) | (d & 0x3F);
    }
    // Refuses overlong forms, values past Unicode's end and surrogates: C0 80 decodes to 0, below
    // the two-byte minimum of 0x80.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool relayable(std::string_view message) {
  if (message.find('\0') != std::string_view::npos) return false;
  if (!valid_utf8(message)) return false;
  auto kind = message_kind(message);
  // The kind is compared after trimming, so a line feed before "quit" does not hide it.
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
