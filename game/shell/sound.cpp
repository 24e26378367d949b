#include "game/shell/sound.h"

#include <exception>
#include <mutex>
#include <set>

#include "reporter/error_reporter.h"

namespace game {

namespace {
AudioOutput* current = nullptr;
std::string cue_folder = "sounds/";  // the working directory's, until set_sound_folder() names another

// Each cue that cannot be played is logged once, however often it is asked for.
void log_unplayable(const std::string& name, const char* why) {
  static std::mutex mutex;
  static std::set<std::string> logged;
  std::lock_guard lock(mutex);
  if (logged.insert(name).second) reporter::log_warning("The sound cue " + name + " cannot be played: " + why);
}
}  // namespace

std::array<std::unique_ptr<SoundStream>, SOUND_SLOTS> handles;

void set_audio_output(AudioOutput* output) {
  for (auto& h : handles) h.reset();  // streams belong to the output they came from
  current = output;
}
AudioOutput* audio_output() { return current; }

void set_sound_folder(const std::filesystem::path& folder) {
  // SDL reads paths as UTF-8 on every system, and takes "/" on Windows too.
  const std::u8string utf8 = (folder / "").generic_u8string();
  cue_folder.assign(utf8.begin(), utf8.end());
}

void play(const std::string& name) {
  // Only plain names inside sounds/: a name from the wire must not lead elsewhere.
  if (name.find_first_of("/\\:") != std::string::npos) return;
  if (!current) return;  // cues are off: there is no sound device
  int slot = 0;
  bool found = false;
  for (int i = 0; i < SOUND_SLOTS && !found; ++i)
    if (!handles[i] || !handles[i]->playing()) {
      slot = i;
      found = true;
    }
  if (!found) handles[0]->stop();
  // A cue that cannot be played (missing or broken file) is skipped, and the
  // action that asked for it goes on; the slot keeps what it held.
  try {
    std::unique_ptr<SoundStream> stream = current->open(cue_folder + name, slot);
    stream->start();
    handles[slot] = std::move(stream);
  } catch (const std::exception& failure) {
    log_unplayable(name, failure.what());
  }
}

}  // namespace game
