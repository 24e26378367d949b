// Test doubles for the speech and audio outputs: they record what they are
// asked to do, for the tests to read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/shell/services.h"
#include "game/shell/sound.h"
#include "game/shell/speech.h"

namespace game_test {

struct Utterance {
  std::string text;
  bool interrupt;
  bool operator==(const Utterance&) const = default;
};

class RecordingSpeech : public game::SpeechOutput {
 public:
  void say(const std::string& text, bool interrupt) override;
  void set_settings(const game::SpeechSettings& s) override { settings.push_back(s); }
  game::VoiceListing list_voices(std::chrono::milliseconds) override { return voices; }
  std::vector<Utterance> said;
  std::vector<game::SpeechSettings> settings;  // each set, in order
  game::VoiceListing voices = {false, {}, "The recorder lists no voices."};
  // Fails every call from now on, as an output whose server has gone away
  // does; the failed texts are not recorded.
  bool broken = false;
  int failures = 0;
};

// Streams that "play" until told they are finished. The event log reads like
// "open sounds/tap.ogg 0", "start 0", "stop 0", "release 0".
class RecordingAudio : public game::AudioOutput {
 public:
  struct Stream;
  std::unique_ptr<game::SoundStream> open(const std::string& path, int slot) override;
  // Marks the stream in a slot as finished, as if it had played to its end.
  void finish(int slot);
  std::vector<std::string> events;
  // Paths that fail to open, like a missing or broken file.
  std::vector<std::string> unreadable;

 private:
  std::vector<Stream*> live_;
  friend struct Stream;
};

// Whether a screen reader runs, as the test sets it: by default one does, so
// the game leaves its controls to it and says what it always said.
class StandInScreenReader : public game::ScreenReaderStatus {
 public:
  bool running() override { return runs; }
  bool runs = true;
};

// Installs a recording speech and audio output, a stand-in screen reader
// status and the given settings folder; `speech`, `audio` and
// `screen_reader` point at them while the result lives.
struct RecordingPlatform {
  explicit RecordingPlatform(const std::string& settings_folder = {});
  RecordingSpeech* speech = nullptr;
  RecordingAudio* audio = nullptr;
  StandInScreenReader* screen_reader = nullptr;
  game::InstalledPlatform installed;
};

}  // namespace game_test
