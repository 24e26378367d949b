/*
 * Routes a text to the screen reader or, failing that, to the system voice, and converts between
 * the game's UTF-8 and the UTF-16 of the system calls. say() remembers in voice_used_ that the
 * voice may still be talking, so the next notification that succeeds silences it once. Calls on
 * the system go through answered_yes(), which makes an exception and a refusal look the same.
 * set_settings() and list_voices() share one name conversion, so a listed name finds its voice
 * again.
 */
#include "game/platform/windows_speech.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "text/utf8.h"

namespace game {

namespace {

void append_utf16(Utf16Text& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<wchar_t>(c);
  } else {
    // The 20 bits left after the subtraction are split ten and ten: U+1F600 leaves 0xF600, hence
    // 0xD83D and 0xDE00.
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  }
}

// UTF-16 units as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_from_utf16(const Utf16Text& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(text[i]) & 0xFFFF;
    const bool high = c >= 0xD800 && c < 0xDC00;
    // Past the end this is 0, which is no low surrogate, so a high one in last place becomes
    // U+FFFD.
    const char32_t next = i + 1 < text.size() ? static_cast<char32_t>(text[i + 1]) & 0xFFFF : 0;
    if (high && next >= 0xDC00 && next < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Testing for spaces is enough, as speakable_utf16() has already turned line breaks and NULs into
// them; a tab counts as text.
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
    // Moves on at least one byte, since a decoded length of 0 would otherwise repeat for ever.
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
  // Reached without a screen reader or when its notification failed; set even if the voice then
  // refuses.
  voice_used_ = true;
  if (!answered_yes([&] { return system_->sapi_speak(empty ? Utf16Text() : wide, interrupt); })) ++failures_;
}

// Halves round away from zero and the ends are clamped: 55 gives 6, -55 gives -6, 250 gives 10.
int sapi_rate(int rate) { return std::clamp(static_cast<int>(std::lround(rate / 10.0)), -10, 10); }

void WindowsSpeechOutput::set_settings(const SpeechSettings& settings) {
  if (!answered_yes([&] { return system_->sapi_set_rate(sapi_rate(settings.rate)); })) ++failures_;
  Utf16Text name;  // the default voice
  std::vector<SapiVoiceToken> tokens;
  // A failed listing also leaves the name empty, and so the default voice. The token's own UTF-16
  // is passed on, since the UTF-8 form may hold U+FFFD in place of a lone surrogate.
  if (!settings.voice.empty() && answered_yes([&] { return system_->sapi_voices(&tokens); }))
    for (const SapiVoiceToken& token : tokens)
      if (utf8_from_utf16(token.name) == settings.voice) name = token.name;
  if (!answered_yes([&] { return system_->sapi_set_voice(name); })) ++failures_;
}

VoiceListing WindowsSpeechOutput::list_voices(std::chrono::milliseconds) {
  VoiceListing listing;
  if (answered_yes([&] { return system_->screen_reader_running(); })) {
    listing.screen_reader = true;
    return listing;
  }
  std::vector<SapiVoiceToken> tokens;
  if (!answered_yes([&] { return system_->sapi_voices(&tokens); })) {
    listing.why = "The voices of Windows could not be listed.";
    return listing;
  }
  // A nameless voice is left out, since an empty name in the settings means the default voice.
  for (const SapiVoiceToken& token : tokens)
    if (std::string name = utf8_from_utf16(token.name); !name.empty())
      listing.voices.push_back({std::move(name), utf8_from_utf16(token.language), {}});
  if (listing.voices.empty()) listing.why = "Windows lists no voices.";
  return listing;
}

}  // namespace game
