// Speech and audio outputs that record what they are asked to do, for tests
// and for scripted checks of a real run (VELKARO_SPEECH_LOG, VELKARO_SOUND_LOG).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/shell/sound.h"
#include "game/shell/speech.h"

namespace game {

struct Utterance {
  std::string text;
  bool interrupt;
  bool operator==(const Utterance&) const = default;
};

class RecordingSpeech : public SpeechOutput {
 public:
  void say(const std::string& text, bool interrupt) override { said.push_back({text, interrupt}); }
  std::vector<Utterance> said;
};

// Streams that "play" until told they are finished. The event log reads like
// "open sounds/tap.ogg 0", "start 0", "stop 0", "release 0".
class RecordingAudio : public AudioOutput {
 public:
  struct Stream;
  std::unique_ptr<SoundStream> open(const std::string& path, int slot) override;
  // Marks the stream in a slot as finished, as if it had played to its end.
  void finish(int slot);
  std::vector<std::string> events;
  // Paths that fail to open, like a missing or broken file.
  std::vector<std::string> unreadable;

 private:
  std::vector<Stream*> live_;
  friend struct Stream;
};

// Decorators that also append one line per utterance or cue to a file.
std::unique_ptr<SpeechOutput> log_speech_to_file(std::unique_ptr<SpeechOutput> inner, const std::string& path);
std::unique_ptr<AudioOutput> log_sound_to_file(std::unique_ptr<AudioOutput> inner, const std::string& path);

}  // namespace game
