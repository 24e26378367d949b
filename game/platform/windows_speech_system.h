// The Windows calls behind WindowsSpeechOutput: SPI_GETSCREENREADER, UI
// Automation notifications and the SAPI 5 voice. Built on Windows only.
#pragma once

#include <functional>
#include <memory>

#include "game/platform/windows_speech.h"

namespace game {

// main_window gives the game's main window (an HWND), or nullptr while there
// is none; it is asked at each notification, as the window is made after the
// speech output and may be made anew. The voice is made on first use, on the
// thread that speaks (the event thread), and must be released on that thread
// too, so the system is destroyed there.
std::unique_ptr<WindowsSpeechSystem> make_windows_speech_system(std::function<void*()> main_window);

}  // namespace game
