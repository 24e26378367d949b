// Test runner for the window tests: a real wx application on the X display
// (the test command provides one with Xvfb), recording speech and sound.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/wx.h>

#include "game/shell/app.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // listing needs no display
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  wxApp::SetInstance(new game::GameApp);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "cannot start wx: is DISPLAY set to a running X server?\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
