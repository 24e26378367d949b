// The lines a chat message sends to the friend.
#pragma once

#include <string>
#include <vector>

namespace game {

// A line typed or pasted with line breaks in it would be cut into several
// messages on the way: they are taken out.
std::string one_line(const std::string& text);

// After the prompt: the abort notice for an empty text, else the chat cue
// and the text to speak.
std::vector<std::string> chat_lines(const std::string& text);

}  // namespace game
