// Sound cues: play() starts a file from "sounds/" on one of six slots and
// returns at once.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace game {

// One cue being played. Opened not looping; released when destroyed, which
// must happen while the output it came from is still open.
class SoundStream {
 public:
  virtual ~SoundStream() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual bool playing() const = 0;
};

// The audio output device. open() fails with an exception when the file is
// missing or cannot be decoded.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual std::unique_ptr<SoundStream> open(const std::string& path, int slot) = 0;
};

// The output play() uses; none (cues off) until a platform is installed
// (game/shell/services.h), which owns it. Changing it empties the slots, as
// streams belong to the output they came from.
void set_audio_output(AudioOutput* output);
AudioOutput* audio_output();

// The folder play() opens its cues from; "sounds" in the working directory
// until this names another (the game sets the one it finds at its start).
void set_sound_folder(const std::filesystem::path& folder);

constexpr int SOUND_SLOTS = 6;
// The slot pool: each slot empty or holding the stream it last started.
extern std::array<std::unique_ptr<SoundStream>, SOUND_SLOTS> handles;

// Never fails: a cue that cannot be played is skipped (and logged once).
void play(const std::string& name);

}  // namespace game
