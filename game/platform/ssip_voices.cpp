/*
 * Cuts the server's answer into voices, kept in the order sent. The parser takes one line at a
 * time off the front, and next_field() takes tab-separated fields off that line likewise. Both
 * work on views, copying only what is kept.
 */
#include "game/platform/ssip_voices.h"

#include <algorithm>

#include "game/shell/options.h"
#include "text/utf8.h"

namespace game {

namespace {

constexpr std::string_view VOICE_LINE = "249-";
constexpr std::string_view CLOSING_LINE = "249 ";

// The field before the next tab (or the end), moving `rest` past it.
std::string_view next_field(std::string_view& rest) {
  const std::size_t tab = rest.find('\t');
  const std::string_view field = rest.substr(0, tab);
  // With no tab left, later calls give empty fields: "anna\ten" yields "anna", "en", then "".
  rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
  return field;
}

// A field shown to the player: printable UTF-8, else nothing.
std::string shown(std::string_view field) {
  const bool printable = std::none_of(field.begin(), field.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would otherwise be negative and pass for
    // control characters.
    return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7f;
  });
  return printable && text::is_utf8(field) ? std::string(field) : std::string();
}

}  // namespace

std::vector<SpeechVoice> parse_synthesis_voices(std::string_view answer) {
  std::vector<SpeechVoice> voices;
  while (!answer.empty()) {
    const std::size_t end = answer.find('\n');
    std::string_view line = answer.substr(0, end);
    answer = end == std::string_view::npos ? std::string_view() : answer.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(CLOSING_LINE)) break;
    if (!line.starts_with(VOICE_LINE)) continue;
    std::string_view rest = line.substr(VOICE_LINE.size());
    const std::string_view name = next_field(rest);
    if (name.empty() || !voice_name_valid(name)) continue;
    // Braces evaluate left to right, so the language is read before the variant.
    SpeechVoice voice{std::string(name), shown(next_field(rest)), shown(next_field(rest))};
    if (std::find(voices.begin(), voices.end(), voice) == voices.end()) voices.push_back(std::move(voice));
  }
  return voices;
}

}  // namespace game
