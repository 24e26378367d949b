// What a window manager and a player do to another program's window on the
// X display, for tests that run the whole game as its own process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace game_test {

// What the screen shows, as 0xRRGGBB per pixel, row by row.
struct ScreenImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

class X11Display {
 public:
  X11Display();  // the display named by DISPLAY; throws when it cannot be opened
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  // The viewable window whose title is `title`; 0 when there is none.
  unsigned long find_window(const std::string& title);
  // The viewable window that `owner` has open over it (a dialog or message
  // box: its WM_TRANSIENT_FOR is `owner`); 0 when there is none.
  unsigned long find_dialog_of(unsigned long owner);
  // Asks the window to close, as a window manager does for its close box
  // (a WM_DELETE_WINDOW message).
  void ask_to_close(unsigned long window);
  // Gives the window the keyboard focus, as a window manager does when the
  // player switches to it.
  void give_focus(unsigned long window);
  // The window that has the keyboard focus.
  unsigned long focus();
  // Presses and releases a key (an X keysym such as XK_Return) through the
  // XTest extension, as the keyboard would, with the `held` keys (such as
  // XK_Control_L) held down around it.
  void press_key(unsigned long keysym, const std::vector<unsigned long>& held = {});
  // The whole screen (the root window) as the X server holds it.
  ScreenImage grab_screen();

 private:
  ::_XDisplay* display_;
};

}  // namespace game_test
