#include <windows.h>

#include "game/platform/screen_reader.h"

namespace game {

namespace {

// Screen readers (Narrator, NVDA, JAWS) raise the flag while they run; it is
// cheap enough to ask each time.
class WindowsScreenReaderStatus : public ScreenReaderStatus {
 public:
  bool running() override {
    BOOL on = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &on, 0) && on;
  }
};

}  // namespace

std::unique_ptr<ScreenReaderStatus> open_screen_reader_status() {
  return std::make_unique<WindowsScreenReaderStatus>();
}

}  // namespace game
