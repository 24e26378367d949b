// Typed moves by real key presses: I on the board, the text into the move
// prompt one key at a time (Shift held for capitals and the shifted marks of
// a US keyboard), and Return.
#pragma once

#include <X11/keysym.h>

#include <functional>
#include <string>

#include "dialog_keys.h"
#include "game/shell/move_prompt.h"
#include "key_script.h"

namespace game_test {

inline game::MovePrompt* open_prompt() { return open_dialog<game::MovePrompt>(); }

// The prompt is up, has the keyboard focus and holds `text`.
inline bool prompt_holds(const std::string& text) {
  game::MovePrompt* prompt = open_prompt();
  return prompt && wxWindow::FindFocus() == prompt->input && prompt->GetValue().utf8_string() == text;
}

// The key and whether Shift is held for one character.
inline std::pair<unsigned long, bool> key_of(char c) {
  if (c >= 'a' && c <= 'z') return {XK_a + (c - 'a'), false};
  if (c >= 'A' && c <= 'Z') return {XK_a + (c - 'A'), true};
  if (c >= '0' && c <= '9') return {XK_0 + (c - '0'), false};
  switch (c) {
    case '-':
      return {XK_minus, false};
    case '=':
      return {XK_equal, false};
    case '+':
      return {XK_equal, true};
    case '@':
      return {XK_2, true};
    case '#':
      return {XK_3, true};
    case '!':
      return {XK_1, true};
    default:
      return {XK_space, false};
  }
}

// Adds the steps: I once `ready` holds on the board, each key of `text`, and
// (unless `enter` is false) Return.
inline void type_move_keys(KeyScript& script, std::function<wxTopLevelWindow*()> board, std::function<bool()> ready,
                           const std::string& text, bool enter = true) {
  script.then("I for " + text, board, ready, XK_i);
  auto prompt = []() -> wxTopLevelWindow* { return open_prompt(); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto [key, shift] = key_of(text[i]);
    const std::vector<unsigned long> held =
        shift ? std::vector<unsigned long>{XK_Shift_L} : std::vector<unsigned long>{};
    script.then(
        "'" + text.substr(0, i + 1) + "'", prompt, [done = text.substr(0, i)] { return prompt_holds(done); }, key,
        held);
  }
  if (enter)
    script.then(
        "Return after " + text, prompt, [text] { return prompt_holds(text); }, XK_Return);
}

}  // namespace game_test
