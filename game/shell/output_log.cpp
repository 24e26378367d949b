/*
 * Wraps a speech or sound output in one that appends a line to a file for each text or cue and
 * passes the call on. The wrapper owns the inner output, which may be null: speech is then only
 * logged, and sound gets a stream that plays nothing. Settings and voice listings pass through
 * without a line.
 */
#include "game/shell/output_log.h"

#include <filesystem>
#include <fstream>

namespace game {

namespace {

void append_line(const std::string& path, const std::string& line) {
  // Opened and closed for each line, so the line is handed to the system before the call returns;
  // a file that cannot be opened loses it without an exception.
  std::ofstream out(path, std::ios::app);
  out << line << '\n';
}

class FileLoggedSpeech : public SpeechOutput {
 public:
  FileLoggedSpeech(std::unique_ptr<SpeechOutput> inner, std::string path)
      : inner_(std::move(inner)), path_(std::move(path)) {}
  void say(const std::string& text, bool interrupt) override {
    // Logged before it is spoken, so the line is there even if the inner output throws.
    append_line(path_, (interrupt ? "! " : "") + text);
    if (inner_) inner_->say(text, interrupt);
  }
  void set_settings(const SpeechSettings& settings) override {
    if (inner_) inner_->set_settings(settings);
  }
  VoiceListing list_voices(std::chrono::milliseconds limit) override {
    // With no inner output the interface's own default answers.
    return inner_ ? inner_->list_voices(limit) : SpeechOutput::list_voices(limit);
  }

 private:
  std::unique_ptr<SpeechOutput> inner_;
  std::string path_;
};

// A cue with no sound device: it starts, and is over at once.
class SilentStream : public SoundStream {
 public:
  void start() override {}
  void stop() override {}
  bool playing() const override { return false; }
};

class FileLoggedAudio : public AudioOutput {
 public:
  FileLoggedAudio(std::unique_ptr<AudioOutput> inner, std::string path)
      : inner_(std::move(inner)), path_(std::move(path)) {}
  std::unique_ptr<SoundStream> open(const std::string& path, int slot) override {
    auto stream = inner_ ? inner_->open(path, slot) : std::make_unique<SilentStream>();
    // The cue as "sounds/NAME" wherever its folder was found, so the log reads
    // the same from every installation.
    const std::filesystem::path cue(path);
    // "/opt/game/sounds/move.wav" in slot 2 becomes "sounds/move.wav 2"; generic_string gives
    // forward slashes on every platform.
    append_line(path_, (cue.parent_path().filename() / cue.filename()).generic_string() + " " + std::to_string(slot));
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
