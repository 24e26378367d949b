// Drives the game's windows with real key presses: XTest events on the X
// display, sent from a timer while a real event loop runs, so that keys reach
// modal dialogs too (their own loops run the same timer).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/wx.h>

namespace game_test {

class X11Display;

class KeyScript {
 public:
  KeyScript();
  ~KeyScript();

  // Adds a step: once `window` returns a top-level window, it is given the
  // keyboard focus (as a window manager would); once `ready` holds too, the
  // key (an X keysym such as XK_Return) is pressed. A step without a key
  // only waits for `ready` (`window` may then be null).
  KeyScript& then(std::string what, std::function<wxTopLevelWindow*()> window, std::function<bool()> ready,
                  unsigned long keysym = 0, std::vector<unsigned long> held = {});

  // Runs the application's main loop until every step is done or the
  // deadline passes (or something else ends the loop).
  // True when all were done; otherwise stuck() names the step that was not.
  bool run(std::chrono::seconds deadline = std::chrono::seconds(60));
  const std::string& stuck() const { return stuck_; }

 private:
  struct Step {
    std::string what;
    std::function<wxTopLevelWindow*()> window;
    std::function<bool()> ready;
    unsigned long keysym;
    std::vector<unsigned long> held;  // modifier keys held down around it, such as XK_Control_L
  };
  std::vector<Step> steps_;
  std::unique_ptr<X11Display> display_;
  std::string stuck_;
};

}  // namespace game_test
