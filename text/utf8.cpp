/*
 * Decodes one UTF-8 sequence from its lead byte, and checks a whole text by hopping from sequence
 * to sequence until one is refused with length 0.
 */
#include "text/utf8.h"

namespace text {

namespace {
constexpr Utf8Char kNone{0xFFFD, 0};
}  // namespace

Utf8Char decode_utf8(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  char32_t value, smallest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return kNone;  // a continuation byte, or a lead that can only start an overlong or too large form
  }
  // Must come before the loop, which reads length - 1 bytes past the lead.
  if (length > bytes.size() - at) return kNone;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return kNone;
    value = (value << 6) | (byte(at + k) & 0x3F);
  }
  // The lead ranges alone still admit E0 80 AF, whose value 0x2F is below 0x800, and F4 90 80 80,
  // which gives 0x110000.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kNone;
  return {value, length};
}

bool is_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = decode_utf8(bytes, at).bytes;
    // Adding a length of 0 would loop forever.
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace text
