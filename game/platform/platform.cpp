/*
 * Puts together the services the game runs on for the current system. The speech channel is picked
 * at compile time and handed to a SpeechWorker, while sound, the settings folder and the screen
 * reader status are opened directly. A log named in the environment wraps the speech or audio
 * service in one that also writes to a file. The window handle is the one piece of shared state:
 * set_speech_window stores it and the Windows channel reads it when it needs it.
 */
#include "game/platform/platform.h"

#include <atomic>
#include <cstdlib>
#include <exception>

#include "game/platform/folders.h"
#include "game/platform/screen_reader.h"
#include "game/platform/sdl_audio.h"
#include "game/shell/notices.h"
#include "game/shell/output_log.h"
#include "game/shell/speech_worker.h"
#include "reporter/error_reporter.h"

#ifdef _WIN32
#include "game/platform/windows_speech.h"
#include "game/platform/windows_speech_system.h"
#else
#include "game/platform/ssip_channel.h"
#endif

namespace game {

namespace {

// Atomic because the speech worker's thread may read it while another thread sets or clears it.
std::atomic<void*> speech_window{nullptr};

// Gives null for an empty variable as well as an unset one, so callers need a single test.
const char* setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

#ifdef _WIN32
// The screen reader's notifications and SAPI return at once and never fail
// the game (failures are counted), so the channel is always open.
class WindowsSpeechChannel : public SpeechChannel {
 public:
  WindowsSpeechChannel()
      // Notifications come from the main window, once there is one.
      : output_(make_windows_speech_system([]() -> void* { return speech_window.load(); })) {}
  std::string open(std::chrono::milliseconds) override { return {}; }
  std::string say(const std::string& text, bool interrupt, std::chrono::milliseconds) override {
    output_.say(text, interrupt);
    return {};
  }
  std::string apply(const SpeechSettings& settings, std::chrono::milliseconds) override {
    output_.set_settings(settings);
    return {};
  }
  // The one call here that passes its time limit on; the others return without waiting.
  std::string list_voices(VoiceListing& listing, std::chrono::milliseconds limit) override {
    listing = output_.list_voices(limit);
    return {};
  }

 private:
  WindowsSpeechOutput output_;
};
#endif

std::unique_ptr<SpeechChannel> system_speech_channel() {
#ifdef _WIN32
  return std::make_unique<WindowsSpeechChannel>();
#else
  return std::make_unique<SsipChannel>();
#endif
}

}  // namespace

void set_speech_window(void* handle) { speech_window = handle; }

PlatformServices open_platform() {
  PlatformServices services;
  services.speech = std::make_unique<SpeechWorker>(system_speech_channel(), post_speech_unavailable);
  if (const char* log = setting("VELKARO_SPEECH_LOG"))
    services.speech = log_speech_to_file(std::move(services.speech), log);
  try {
    services.audio = std::make_unique<SdlAudioOutput>();
  } catch (const std::exception& failure) {
    // The log gets the technical cause, the notice a plain sentence.
    reporter::log_warning(std::string("Sound cues are off: ") + failure.what());
    services.notices.push_back("Sound cues are off: no sound device was found.");
  }
  if (const char* log = setting("VELKARO_SOUND_LOG"))
    services.audio = log_sound_to_file(std::move(services.audio), log);
  services.settings_folder = user_config_folder();
  services.screen_reader = open_screen_reader_status();
  return services;
}

}  // namespace game
