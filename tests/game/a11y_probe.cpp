// The game as a screen reader meets it, for the accessibility-tree check:
// the real module entry with a silent speech output, run from the folder
// that holds human.bin and sounds/.
#include <cstdlib>
#include <iostream>

#include "game/game.h"
#include "game/shell/recording.h"
#include "game/shell/speech.h"

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  game::set_speech_output(std::make_unique<game::RecordingSpeech>());
  try {
    game::start();
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
  return 0;
}
