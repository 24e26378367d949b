// Speech: every spoken text goes through speak(), which hands it to the
// speech output installed at start-up and remembers it for the repeat command.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace game {

// Where speech goes: the screen reader or system voice, or a recorder in tests.
class SpeechOutput {
 public:
  virtual ~SpeechOutput() = default;
  // Says the text; with interrupt, whatever is being said is cut off first.
  // Otherwise the text waits behind what is already queued.
  virtual void say(const std::string& text, bool interrupt) = 0;
};

// The output speak() uses; none (silence) until a platform is installed
// (game/shell/services.h), which owns it.
void set_speech_output(SpeechOutput* output);
SpeechOutput* speech_output();

// The last text spoken with store set; empty (the nothing-said marker) until then.
extern std::optional<std::string> lastsaid;

void speak(const std::string& text, bool interupt = false, bool store = true);

// Called with every text spoken (stored or not), after the output has it:
// the line under the board shows it. None to stop.
void set_speech_watcher(std::function<void(const std::string&)> watcher);

}  // namespace game
