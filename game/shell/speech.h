// Speech: every spoken text goes through speak(), which hands it to the
// speech output installed at start-up and remembers it for the repeat command.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

// How the game's own voice speaks.
struct SpeechSettings {
  int rate = 0;       // -100 (slowest) ... 100 (fastest); 0 leaves the voice's own
  std::string voice;  // a name the speech system lists; empty: its default voice
  bool operator==(const SpeechSettings&) const = default;
};

// One voice a speech system offers, in UTF-8.
struct SpeechVoice {
  std::string name;      // what selects it
  std::string language;  // as the system writes it ("en-US", "409"); may be empty
  std::string variant;   // speech-dispatcher's voice type ("MALE1"); may be empty
  bool operator==(const SpeechVoice&) const = default;
};

struct VoiceListing {
  // A screen reader speaks for the game, in its own voice and rate.
  bool screen_reader = false;
  std::vector<SpeechVoice> voices;
  // Why no voices could be listed; empty when they were (or a screen reader speaks).
  std::string why;
};

// Where speech goes: the screen reader or system voice, or a recorder in tests.
class SpeechOutput {
 public:
  virtual ~SpeechOutput() = default;
  // Says the text; with interrupt, whatever is being said is cut off first.
  // Otherwise the text waits behind what is already queued.
  virtual void say(const std::string& text, bool interrupt) = 0;
  // The rate and voice of every text said after this call. Returns at once;
  // a voice the system does not list leaves its default voice speaking.
  virtual void set_settings(const SpeechSettings&) {}
  // The voices the game can choose from; waits for them no longer than limit.
  virtual VoiceListing list_voices(std::chrono::milliseconds) {
    return {false, {}, "This speech output has no voices to choose from."};
  }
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
