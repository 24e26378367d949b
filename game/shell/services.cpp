#include "game/shell/services.h"

#include <utility>

namespace game {

namespace {
std::filesystem::path settings_folder;
std::vector<std::string> notices;
unsigned current_id = 0;  // the installation in use, 0 for none
unsigned last_id = 0;
}  // namespace

InstalledPlatform::InstalledPlatform(PlatformServices services) : services_(std::move(services)), id_(++last_id) {
  set_audio_output(services_.audio.get());  // also empties the slots of an earlier output
  set_speech_output(services_.speech.get());
  settings_folder = services_.settings_folder;
  notices = std::move(services_.notices);
  current_id = id_;
}

InstalledPlatform::InstalledPlatform(InstalledPlatform&& other) noexcept
    : services_(std::move(other.services_)), id_(std::exchange(other.id_, 0)) {}

InstalledPlatform& InstalledPlatform::operator=(InstalledPlatform&& other) noexcept {
  if (this != &other) {
    release();
    services_ = std::move(other.services_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

InstalledPlatform::~InstalledPlatform() { release(); }

void InstalledPlatform::release() noexcept {
  if (id_ == 0) return;
  if (id_ == current_id) {
    // The streams first: each one calls into the output it came from when it goes.
    set_audio_output(nullptr);
    set_speech_output(nullptr);
    settings_folder.clear();
    notices.clear();
    current_id = 0;
  }
  id_ = 0;
  services_.audio.reset();
  services_.speech.reset();
}

InstalledPlatform install_platform(PlatformServices services) { return InstalledPlatform(std::move(services)); }

std::vector<std::string> take_platform_notices() { return std::exchange(notices, {}); }

std::filesystem::path settings_path() {
  if (settings_folder.empty()) return {};
  return settings_folder / "Brimholt Chess.dat";
}

}  // namespace game
