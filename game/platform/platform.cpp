#include "game/platform/platform.h"

#include <cstdlib>

#include "game/platform/folders.h"
#include "game/platform/screen_reader.h"
#include "game/platform/sdl_audio.h"
#include "game/shell/output_log.h"

#ifdef _WIN32
#include <wx/app.h>
#include <wx/window.h>

#include "game/platform/windows_speech.h"
#include "game/platform/windows_speech_system.h"
#else
#include "game/platform/speechd_output.h"
#endif

namespace game {

namespace {
const char* setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}
}  // namespace

PlatformServices open_platform() {
  PlatformServices services;
#ifdef _WIN32
  // The screen reader's notifications come from the main window, once there is one.
  services.speech = std::make_unique<WindowsSpeechOutput>(make_windows_speech_system([]() -> void* {
    wxWindow* window = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    return window != nullptr ? window->GetHWND() : nullptr;
  }));
#else
  services.speech = std::make_unique<SpeechDispatcherOutput>();
#endif
  if (const char* log = setting("VELKARO_SPEECH_LOG")) services.speech = log_speech_to_file(std::move(services.speech), log);
  services.audio = std::make_unique<SdlAudioOutput>();
  if (const char* log = setting("VELKARO_SOUND_LOG")) services.audio = log_sound_to_file(std::move(services.audio), log);
  services.settings_folder = user_config_folder();
  services.screen_reader = open_screen_reader_status();
  return services;
}

}  // namespace game
