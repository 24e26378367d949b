// The services the game takes from the operating system, beyond the toolkit:
// the speech output, the audio output and the folder of the settings file.
// game/platform/ opens this system's own; tests install recorders.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/sound.h"
#include "game/shell/speech.h"

namespace game {

struct PlatformServices {
  std::unique_ptr<SpeechOutput> speech;   // where speak() sends its texts; none is silence
  std::unique_ptr<AudioOutput> audio;     // where play() opens its streams
  std::filesystem::path settings_folder;  // where "Brimholt Chess.dat" lives; empty: nowhere
  // Spoken once the main window is up: what the game goes on without.
  std::vector<std::string> notices = {};
};

// Owns the installed services while it lives. It is a local of main (never
// a static), and its end releases the services in a fixed order: the sound
// streams in `handles` first, then the audio output they came from, then
// the speech output. Moving hands the services on.
class InstalledPlatform {
 public:
  InstalledPlatform() = default;
  explicit InstalledPlatform(PlatformServices services);
  InstalledPlatform(InstalledPlatform&& other) noexcept;
  InstalledPlatform& operator=(InstalledPlatform&& other) noexcept;
  ~InstalledPlatform();

  // Releases the services now (the destructor then has nothing left to do).
  void release() noexcept;

 private:
  PlatformServices services_;
  unsigned id_ = 0;  // 0 when nothing is installed through this object
};

// The one place services are installed: speak(), play() and settings_path()
// use them until the result is destroyed or released. Installing anew while
// other services are installed replaces them.
InstalledPlatform install_platform(PlatformServices services);

// The installed services' notices, once: later calls get none.
std::vector<std::string> take_platform_notices();

// The settings file in the installed settings folder; empty when none is installed.
std::filesystem::path settings_path();

}  // namespace game
