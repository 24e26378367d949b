// The game as a screen reader meets it, for the accessibility-tree check: the
// real module entry with the real audio output and a silent speech output,
// run from the folder that holds human.bin and sounds/. It keeps no settings.
#include <cstdlib>
#include <iostream>

#include "game/game.h"
#include "game/platform/sdl_audio.h"
#include "recording.h"

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  try {
    auto platform = game::install_platform(
        {std::make_unique<game_test::RecordingSpeech>(), std::make_unique<game::SdlAudioOutput>(), {}, {}});
    game::start();
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
  return 0;
}
