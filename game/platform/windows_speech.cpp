#include "game/platform/windows_speech.h"

#include <utility>

#include "text/utf8.h"

namespace game {

namespace {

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
    // A byte that starts no valid sequence comes back as U+FFFD, one byte long.
    const text::Utf8Char d = text::decode_utf8(utf8, i);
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
