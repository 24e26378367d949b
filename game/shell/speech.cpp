/*
 * Passes spoken text to the installed output, if any, and keeps the last stored text even when
 * nothing is installed.
 */
#include "game/shell/speech.h"

namespace game {

namespace {
SpeechOutput* current = nullptr;
}  // namespace

std::optional<std::string> lastsaid;

void set_speech_output(SpeechOutput* output) { current = output; }
SpeechOutput* speech_output() { return current; }

void speak(const std::string& text, bool interupt, bool store) {
  if (current) current->say(text, interupt);
  if (store) lastsaid = text;
}

}  // namespace game
