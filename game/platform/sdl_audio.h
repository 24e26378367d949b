// Sound cues through SDL2_mixer: the default output device, one mixer
// channel per sound slot.
#pragma once

#include "game/shell/sound.h"

namespace game {

class SdlAudioOutput : public AudioOutput {
 public:
  // Opens the default output device; throws reporter::TracedError (a
  // std::runtime_error that keeps the stack where it failed) when none can be
  // opened. Opening a stream fails the same way.
  SdlAudioOutput();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
  std::unique_ptr<SoundStream> open(const std::string& path, int slot) override;
};

}  // namespace game
