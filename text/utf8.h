// UTF-8 as everything here reads it: well-formed sequences only, so no
// overlong forms, no surrogates and nothing past U+10FFFF.
#pragma once
#include <cstddef>
#include <string_view>

namespace text {

struct Utf8Char {
  char32_t code_point;  // U+FFFD when no sequence starts here
  std::size_t bytes;    // 0 when no sequence starts here
};

// The character whose sequence starts at bytes[at] (at < bytes.size()).
Utf8Char decode_utf8(std::string_view bytes, std::size_t at);

// Whether the whole of bytes is well-formed UTF-8 (the empty text is).
bool is_utf8(std::string_view bytes);

}  // namespace text
