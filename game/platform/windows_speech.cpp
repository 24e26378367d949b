#include "game/platform/windows_speech.h"

#include <cstdint>
#include <utility>

namespace game {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t code_point;
  std::size_t bytes;  // 0: no valid sequence starts here
};

// Decodes the UTF-8 sequence at s[i], refusing overlong forms, surrogates and
// values past U+10FFFF (UTF-16 cannot carry the last two).
Decoded decode_utf8(const std::string& s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t lead = at(i);
  if (lead < 0x80) return {lead, 1};
  std::size_t bytes = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    bytes = 2, value = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    bytes = 3, value = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    bytes = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return {kReplacement, 0};
  }
  if (i + bytes > s.size()) return {kReplacement, 0};
  for (std::size_t k = 1; k < bytes; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return {kReplacement, 0};
    value = (value << 6) | (at(i + k) & 0x3F);
  }
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {kReplacement, 0};
  return {value, bytes};
}

void append_utf16(Utf16Text& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<wchar_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  }
}

bool says_nothing(const Utf16Text& text) { return text.find_first_not_of(L' ') == Utf16Text::npos; }

// The system's answer, an exception counting as no: say() runs on the event
// thread, which must never see one.
template <class Call>
bool answered_yes(Call call) noexcept {
  try {
    return call();
  } catch (...) {
    return false;
  }
}

}  // namespace

Utf16Text speakable_utf16(const std::string& utf8) {
  Utf16Text out;
  out.reserve(utf8.size());
  bool after_break = false;
  for (std::size_t i = 0; i < utf8.size();) {
    const char c = utf8[i];
    if (c == '\n' || c == '\r' || c == '\0') {
      if (!after_break) out += L' ';
      after_break = true;
      ++i;
      continue;
    }
    after_break = false;
    const Decoded d = decode_utf8(utf8, i);
    append_utf16(out, d.code_point);
    i += d.bytes == 0 ? 1 : d.bytes;
  }
  return out;
}

WindowsSpeechOutput::WindowsSpeechOutput(std::unique_ptr<WindowsSpeechSystem> system) : system_(std::move(system)) {}

void WindowsSpeechOutput::say(const std::string& text, bool interrupt) {
  const Utf16Text wide = speakable_utf16(text);
  const bool empty = says_nothing(wide);
  if (empty && !interrupt) return;
  if (answered_yes([&] { return system_->screen_reader_running(); })) {
    if (empty) return;
    if (answered_yes([&] { return system_->notify_screen_reader(wide, interrupt); })) {
      // A screen reader has just started: what the voice still had queued
      // would talk over it.
      if (voice_used_) answered_yes([&] { return system_->sapi_speak(Utf16Text(), true); });
      voice_used_ = false;
      return;
    }
  }
  voice_used_ = true;
  if (!answered_yes([&] { return system_->sapi_speak(empty ? Utf16Text() : wide, interrupt); })) ++failures_;
}

}  // namespace game
