// Any bytes to the one UTF-8 reader. Aborts when a decoded character does not
// encode back to exactly the bytes it was read from, when it is a value UTF-8
// may not carry, or when the whole-text check disagrees with reading the text
// character by character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace {

// The shortest encoding of c, written independently of the reader.
std::string encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  bool whole = true;
  for (std::size_t at = 0; at < bytes.size();) {
    const text::Utf8Char c = text::decode_utf8(bytes, at);
    if (c.bytes == 0) {
      if (c.code_point != 0xFFFD) std::abort();
      whole = false;
      ++at;
      continue;
    }
    if (c.code_point > 0x10FFFF || (c.code_point >= 0xD800 && c.code_point <= 0xDFFF)) std::abort();
    if (encode(c.code_point) != bytes.substr(at, c.bytes)) std::abort();
    at += c.bytes;
  }
  if (text::is_utf8(bytes) != whole) std::abort();
  return 0;
}
