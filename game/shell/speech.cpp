#include "game/shell/speech.h"

namespace game {

namespace {
std::unique_ptr<SpeechOutput>& output() {
  static std::unique_ptr<SpeechOutput> instance;
  return instance;
}
}  // namespace

std::optional<std::string> lastsaid;

void set_speech_output(std::unique_ptr<SpeechOutput> o) { output() = std::move(o); }
SpeechOutput* speech_output() { return output().get(); }

void speak(const std::string& text, bool interupt, bool store) {
  if (output()) output()->say(text, interupt);
  if (store) lastsaid = text;
}

}  // namespace game
