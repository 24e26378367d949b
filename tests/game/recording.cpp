/*
 * Keeps lists of what the game says and plays in place of real output, and hands them to the
 * platform. Each opened stream writes to its owner's event log and stays in live_ until destroyed,
 * so the RecordingAudio must outlive its streams. recording_services gives ownership to the
 * services and leaves raw pointers with the caller.
 */
#include "recording.h"

#include <algorithm>
#include <stdexcept>

namespace game_test {

void RecordingSpeech::say(const std::string& text, bool interrupt) {
  if (broken) {
    ++failures;
    throw std::runtime_error("the speech server did not take the text");
  }
  said.push_back({text, interrupt});
}

struct RecordingAudio::Stream : game::SoundStream {
  RecordingAudio* owner;
  int slot;
  bool is_playing = false;
  Stream(RecordingAudio* o, int s) : owner(o), slot(s) { owner->live_.push_back(this); }
  ~Stream() override {
    owner->events.push_back("release " + std::to_string(slot));
    owner->live_.erase(std::find(owner->live_.begin(), owner->live_.end(), this));
  }
  void start() override {
    is_playing = true;
    owner->events.push_back("start " + std::to_string(slot));
  }
  void stop() override {
    is_playing = false;
    owner->events.push_back("stop " + std::to_string(slot));
  }
  bool playing() const override { return is_playing; }
};

std::unique_ptr<game::SoundStream> RecordingAudio::open(const std::string& path, int slot) {
  if (std::find(unreadable.begin(), unreadable.end(), path) != unreadable.end())
    throw std::runtime_error("cannot open sound " + path);
  events.push_back("open " + path + " " + std::to_string(slot));
  return std::make_unique<Stream>(this, slot);
}

// Only clears the flag: no "stop" is logged, so the log tells a natural end from a stop call.
void RecordingAudio::finish(int slot) {
  for (Stream* s : live_)
    if (s->slot == slot) s->is_playing = false;
}

namespace {
game::PlatformServices recording_services(RecordingSpeech*& speech, RecordingAudio*& audio,
                                          StandInScreenReader*& screen_reader, const std::string& folder) {
  auto s = std::make_unique<RecordingSpeech>();
  auto a = std::make_unique<RecordingAudio>();
  auto r = std::make_unique<StandInScreenReader>();
  speech = s.get();
  audio = a.get();
  screen_reader = r.get();
  return {std::move(s), std::move(a), folder, std::move(r)};
}
}  // namespace

// installed is declared last, so the pointers' nullptr initialisers have already run when this
// call fills them in; declared before them, its values would be overwritten.
RecordingPlatform::RecordingPlatform(const std::string& settings_folder)
    : installed(game::install_platform(recording_services(speech, audio, screen_reader, settings_folder))) {}

}  // namespace game_test
