// Sound cues through SDL2_mixer: the default output device, one mixer
// channel per sound slot.
#pragma once

#include "game/shell/sound.h"

namespace game {

class SdlAudioOutput : public AudioOutput {
 public:
  // Opens the default output device; throws std::runtime_error when none can be opened.
  SdlAudioOutput();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
  std::unique_ptr<SoundStream> open(const std::string& path, int slot) override;
};

}  // namespace game
