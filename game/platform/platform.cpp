#include "game/platform/platform.h"

#include <cstdlib>

#include "game/platform/folders.h"
#include "game/platform/sdl_audio.h"
#include "game/platform/speechd_output.h"
#include "game/shell/output_log.h"

namespace game {

namespace {
const char* setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}
}  // namespace

PlatformServices open_platform() {
  PlatformServices services;
  // Windows will speak through the screen reader or SAPI here.
  services.speech = std::make_unique<SpeechDispatcherOutput>();
  if (const char* log = setting("VELKARO_SPEECH_LOG")) services.speech = log_speech_to_file(std::move(services.speech), log);
  services.audio = std::make_unique<SdlAudioOutput>();
  if (const char* log = setting("VELKARO_SOUND_LOG")) services.audio = log_sound_to_file(std::move(services.audio), log);
  services.settings_folder = user_config_folder();
  return services;
}

}  // namespace game
