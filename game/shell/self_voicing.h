// The game's own voice for its menus, lists, questions and message boxes,
// used when no screen reader would read them (the option, g.options). The
// texts and when they cut off earlier speech are decided here, in plain C++;
// the controls call in from the wx side (listview.cpp, voiced_controls.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/options.h"

namespace game {

class ScreenReaderStatus;

// The status self_voicing() asks; none (the default) counts as a screen
// reader running. Installed with the platform (game/shell/services.h).
void set_screen_reader_status(ScreenReaderStatus* status);

// Whether the game voices its own controls now: "always", "never", or for
// "automatic" whether no screen reader runs.
bool self_voicing(SelfVoicing setting, ScreenReaderStatus* status);
bool self_voicing();  // with g.options and the installed status

// --- What is said.

// A list taking the keyboard focus: its question, then its focused entry as
// list_entry_text says it: "What colour would you like to be? black. 1 of 3."
// With no entry focused the number of entries follows; an empty list says so.
std::string list_shown_text(std::string_view question, int focused, int count, std::string_view entry);
// The entry the focus has moved to, and its place: "white. 2 of 3."
std::string list_entry_text(std::string_view entry, int index, int count);

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
// "Confirmation. Are you sure you wish to quit? Yes or No." The first button
// named is the one Enter presses.
std::string message_box_text(std::string_view caption, std::string_view message, Buttons buttons);
// A text prompt: its question, and what the field holds already.
std::string prompt_text(std::string_view question, std::string_view value);
// A file dialog (left to the toolkit beyond this): its question and how to answer.
std::string file_dialog_text(std::string_view title, bool saving);
// A button taking the focus: "Add Engine. Button."
std::string button_text(std::string_view label);

// What a text field says as the player types: the text added (one
// character by its name: "a", "space", "dot"), or when only text went, the
// text removed. Nothing when the text is the same.
std::string typed_text(std::string_view before, std::string_view after);
// The character at byte `caret` of the field, by its name; "blank" past the end.
std::string caret_text(std::string_view text, std::size_t caret);
// The whole field, or "blank".
std::string field_text(std::string_view text);

// --- When it is said.

struct Voiced {
  std::string text;
  bool interrupt;  // cuts off the voice's earlier text
  bool operator==(const Voiced&) const = default;
};

// What one list says as the focus comes to it and moves in it. Its first
// focus is a screen or dialog appearing, which waits behind what the game
// said before (the end of a game before the main menu); afterwards the
// player is moving, and each text cuts off the one before, as screen
// readers do.
class ListVoice {
 public:
  Voiced focused(std::string_view question, int index, int count, std::string_view entry);
  // Nothing when the entry is the one said last (the key moved nowhere).
  std::optional<Voiced> moved(int index, int count, std::string_view entry);
  // The rows were replaced: the next move speaks whatever its entry.
  void refilled() { last_ = -1; }

 private:
  bool shown_ = false;
  int last_ = -1;
};

// Speaks through speak() while self_voicing(), never stored for the repeat
// command (which repeats the game's own words).
void voice(const Voiced& said);
// A screen, dialog or prompt appearing: queued behind what went before.
inline void voice_shown(std::string text) { voice({std::move(text), false}); }
// The player's own move (focus, typing, caret): cuts off what went before.
inline void voice_moved(std::string text) { voice({std::move(text), true}); }

}  // namespace game
