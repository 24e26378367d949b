/*
 * Records audio calls in memory and, separately, wraps outputs so that their calls are logged to a
 * file. A recording stream points back to its owner: it joins the owner's live list when made,
 * writes its starts, stops and release to the shared event list, and leaves the live list when
 * destroyed. The owner must therefore outlive its streams.
 */
#include "game/shell/recording.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace game {

struct RecordingAudio::Stream : SoundStream {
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

std::unique_ptr<SoundStream> RecordingAudio::open(const std::string& path, int slot) {
  // Thrown before the event is added, so a refused path leaves no "open" entry.
  if (std::find(unreadable.begin(), unreadable.end(), path) != unreadable.end())
    throw std::runtime_error("cannot open sound " + path);
  events.push_back("open " + path + " " + std::to_string(slot));
  return std::make_unique<Stream>(this, slot);
}

void RecordingAudio::finish(int slot) {
  // Only the flag changes and no event is written, so the log still tells a sound that ended from
  // one that was stopped. A slot without live streams is ignored.
  for (Stream* s : live_)
    if (s->slot == slot) s->is_playing = false;
}

namespace {

void append_line(const std::string& path, const std::string& line) {
  // Append mode keeps the lines of earlier calls, and closing on return flushes this one.
  std::ofstream out(path, std::ios::app);
  out << line << '\n';
}

class FileLoggedSpeech : public SpeechOutput {
 public:
  FileLoggedSpeech(std::unique_ptr<SpeechOutput> inner, std::string path) : inner_(std::move(inner)), path_(std::move(path)) {}
  void say(const std::string& text, bool interrupt) override {
    append_line(path_, (interrupt ? "! " : "") + text);
    if (inner_) inner_->say(text, interrupt);
  }

 private:
  std::unique_ptr<SpeechOutput> inner_;
  std::string path_;
};

class FileLoggedAudio : public AudioOutput {
 public:
  FileLoggedAudio(std::unique_ptr<AudioOutput> inner, std::string path) : inner_(std::move(inner)), path_(std::move(path)) {}
  std::unique_ptr<SoundStream> open(const std::string& path, int slot) override {
    // The inner output goes first: if it throws, no line is written.
    auto stream = inner_->open(path, slot);
    append_line(path_, path + " " + std::to_string(slot));
    return stream;
  }

 private:
  std::unique_ptr<AudioOutput> inner_;
  std::string path_;
};

}  // namespace

std::unique_ptr<SpeechOutput> log_speech_to_file(std::unique_ptr<SpeechOutput> inner, const std::string& path) {
  return std::make_unique<FileLoggedSpeech>(std::move(inner), path);
}

std::unique_ptr<AudioOutput> log_sound_to_file(std::unique_ptr<AudioOutput> inner, const std::string& path) {
  return std::make_unique<FileLoggedAudio>(std::move(inner), path);
}

}  // namespace game
