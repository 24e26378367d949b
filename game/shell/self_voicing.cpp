/*
 * Builds the sentences that announce lists, dialogs, prompts and typing, and decides whether they
 * are spoken at all. The text builders depend on their arguments alone: sentence() closes a part
 * with punctuation and joined() puts the parts together. ListVoice adds the memory of the last
 * focused entry and returns the text with its interrupt flag. voice() then asks self_voicing()
 * afresh for each text before handing it to speak(), so a change of option or screen reader counts
 * from the next text on.
 */
#include "game/shell/self_voicing.h"

#include <vector>

#include "game/platform/screen_reader.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"

namespace game {

namespace {

// Not owned here; self_voicing() calls into it, so it must stay alive until another status or null
// is set.
ScreenReaderStatus* installed_status = nullptr;

// The text as a sentence: a full stop added unless it ends in punctuation
// already ("Main Menu.", "Game info:", "Great!").
std::string sentence(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.remove_suffix(1);
  std::string out(text);
  // With no mark at all find_last_of gives npos, which also differs from size() - 1, so "Main
  // Menu" gets its stop. Empty text stays empty, which lets joined() drop it.
  if (!out.empty() && out.find_last_of(".?!:") != out.size() - 1) out += '.';
  return out;
}

std::string joined(std::string_view first, std::string_view second) {
  if (first.empty()) return std::string(second);
  if (second.empty()) return std::string(first);
  return std::string(first) + ' ' + std::string(second);
}

// The text's UTF-8 characters, each whole (a broken byte stands alone).
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    // The lead byte sets only the greatest length: the loop stops at the first byte that is not a
    // continuation, so a cut-off character never swallows its neighbour (E2 then "a" gives two
    // entries). Starting at i + 1 makes each pass advance.
    std::size_t end = i + 1;
    while (end < text.size() && end < i + length && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    out.push_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

// A character as a voice should say it: punctuation and spaces by name, as
// voices often pass over them.
std::string character_name(std::string_view c) {
  static const std::pair<std::string_view, const char*> NAMES[] = {
      {" ", "space"},
      {"\t", "tab"},
      {"\n", "new line"},
      {".", "dot"},
      {",", "comma"},
      {":", "colon"},
      {";", "semicolon"},
      {"?", "question mark"},
      {"!", "exclamation mark"},
      {"-", "dash"},
      {"_", "underscore"},
      {"'", "apostrophe"},
      {"\"", "quote"},
      {"/", "slash"},
      {"\\", "backslash"},
      {"(", "left parenthesis"},
      {")", "right parenthesis"},
      {"@", "at"},
      {"#", "number sign"},
      {"&", "and"},
      {"*", "star"},
      {"+", "plus"},
      {"=", "equals"},
      {"%", "percent"},
  };
  for (const auto& [character, name] : NAMES)
    if (c == character) return name;
  return std::string(c);
}

// Takes the range from `from` up to but not including `to`. Only a single character is named; a
// longer run, such as a pasted word, is spoken as it stands.
std::string said_as_typed(const std::vector<std::string_view>& chars, std::size_t from, std::size_t to) {
  if (to - from == 1) return character_name(chars[from]);
  std::string out;
  for (std::size_t i = from; i < to; ++i) out += chars[i];
  return out;
}

}  // namespace

void set_screen_reader_status(ScreenReaderStatus* status) { installed_status = status; }

bool self_voicing(SelfVoicing setting, ScreenReaderStatus* status) {
  switch (setting) {
    case SelfVoicing::Always:
      return true;
    case SelfVoicing::Never:
      return false;
    case SelfVoicing::Automatic:
      break;
  }
  // Without a status nobody can tell whether a reader runs, so the game stays silent rather than
  // talk over one.
  return status != nullptr && !status->running();
}

bool self_voicing() { return self_voicing(g.options.self_voicing, installed_status); }

std::string list_entry_text(std::string_view entry, int index, int count) {
  const std::string name = entry.empty() ? std::string("blank.") : sentence(entry);
  // Indexes count from 0 and the spoken place from 1: index 1 of 3 gives "white. 2 of 3."
  return name + ' ' + std::to_string(index + 1) + " of " + std::to_string(count) + '.';
}

std::string list_shown_text(std::string_view question, int focused, int count, std::string_view entry) {
  const std::string asked = sentence(question);
  if (count <= 0) return joined(asked, "The list is empty.");
  // Covers a list with no focused entry (index -1), where `entry` has no meaning and is ignored.
  if (focused < 0 || focused >= count)
    return joined(asked, std::to_string(count) + (count == 1 ? " entry." : " entries."));
  return joined(asked, list_entry_text(entry, focused, count));
}

std::string message_box_text(std::string_view caption, std::string_view message, Buttons buttons) {
  const char* answers = "OK.";
  switch (buttons) {
    case Buttons::Ok:
      break;
    case Buttons::OkCancel:
      answers = "OK or Cancel.";
      break;
    case Buttons::YesNo:
      answers = "Yes or No.";
      break;
    case Buttons::YesNoCancel:
      answers = "Yes, No or Cancel.";
      break;
  }
  return joined(joined(sentence(caption), sentence(message)), answers);
}

std::string prompt_text(std::string_view question, std::string_view value) {
  return joined(sentence(question), value.empty() ? std::string("Text field.") : "Text field: " + sentence(value));
}

std::string file_dialog_text(std::string_view title, bool saving) {
  return joined(sentence(title), saving ? "Save dialog: type the file's name, then press Enter."
                                        : "Open dialog: type the file's name or path, then press Enter.");
}

std::string button_text(std::string_view label) { return joined(sentence(label), "Button."); }

std::string typed_text(std::string_view before, std::string_view after) {
  // Compared by whole characters, since "é" and "è" share their first byte and a comparison of
  // bytes would speak half a character.
  const auto old_chars = characters(before), new_chars = characters(after);
  std::size_t prefix = 0;
  while (prefix < old_chars.size() && prefix < new_chars.size() && old_chars[prefix] == new_chars[prefix]) ++prefix;
  std::size_t suffix = 0;
  // The suffix may use only what the prefix left. From "aa" to "aaa" the prefix takes 2, leaving
  // no old characters for the suffix, so the added range is 2 to 3 and "a" is spoken.
  while (suffix < old_chars.size() - prefix && suffix < new_chars.size() - prefix &&
         old_chars[old_chars.size() - 1 - suffix] == new_chars[new_chars.size() - 1 - suffix])
    ++suffix;
  const std::size_t added_end = new_chars.size() - suffix, removed_end = old_chars.size() - suffix;
  // Added text wins over removed: "cat" to "cut" has prefix 1 and suffix 1, and says only "u".
  if (added_end > prefix) return said_as_typed(new_chars, prefix, added_end);
  if (removed_end > prefix) return said_as_typed(old_chars, prefix, removed_end);
  return {};
}

std::string caret_text(std::string_view text, std::size_t caret) {
  // Also guarantees at least one character for front() below.
  if (caret >= text.size()) return "blank";
  return character_name(characters(text.substr(caret)).front());
}

std::string field_text(std::string_view text) { return text.empty() ? std::string("blank") : std::string(text); }

Voiced ListVoice::focused(std::string_view question, int index, int count, std::string_view entry) {
  const bool first = !shown_;
  shown_ = true;
  // Remembered so that a moved() report of this same entry stays silent; with -1 the next real
  // entry is spoken.
  last_ = index;
  return {list_shown_text(question, index, count, entry), !first};
}

std::optional<Voiced> ListVoice::moved(int index, int count, std::string_view entry) {
  if (index < 0 || index == last_) return std::nullopt;
  last_ = index;
  return Voiced{list_entry_text(entry, index, count), true};
}

void voice(const Voiced& said) {
  if (said.text.empty() || !self_voicing()) return;
  speak(said.text, said.interrupt, false);
}

}  // namespace game
