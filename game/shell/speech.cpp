/*
 * Hands each text to the output, the repeat store and the watcher in turn; with no output
 * installed the other two still work.
 */
#include "game/shell/speech.h"

namespace game {

namespace {
SpeechOutput* current = nullptr;
std::function<void(const std::string&)> watcher;
}  // namespace

std::optional<std::string> lastsaid;

void set_speech_output(SpeechOutput* output) { current = output; }
SpeechOutput* speech_output() { return current; }

void speak(const std::string& text, bool interupt, bool store) {
  if (current) current->say(text, interupt);
  if (store) lastsaid = text;
  // Calling an empty std::function would throw.
  if (watcher) watcher(text);
}

void set_speech_watcher(std::function<void(const std::string&)> w) { watcher = std::move(w); }

}  // namespace game
