// Whether a screen reader runs: while one does, it reads the game's menus,
// lists and dialogs, and the game leaves them to it.
#pragma once

#include <memory>

namespace game {

class ScreenReaderStatus {
 public:
  virtual ~ScreenReaderStatus() = default;
  // Asked on the event thread whenever the game is about to voice its own
  // controls, so starting or quitting a screen reader takes effect at once.
  virtual bool running() = 0;
};

// This system's own: on Windows the SPI_GETSCREENREADER flag; elsewhere the
// accessibility bus's ScreenReaderEnabled property, read at start and
// followed as it changes (no session bus: no screen reader).
std::unique_ptr<ScreenReaderStatus> open_screen_reader_status();

}  // namespace game
