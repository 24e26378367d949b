// The toolkit application of the game.
#pragma once

#include <wx/wx.h>

namespace game {

class GameApp : public wxApp {
 public:
  bool OnInit() override { return true; }
  // A failure inside an event or timer handler ends that handler only: the
  // event loop goes on, and the failure never reaches the launcher.
  bool OnExceptionInMainLoop() override { return true; }
};

// Installs `app` as the toolkit application and starts the toolkit for a
// program named Velkaro. False (and no application left installed) when it
// cannot start, for example without a display; wx has then deleted the app.
inline bool start_toolkit(wxApp* app) {
  static int argc = 1;
  static char name[] = "Velkaro";
  static char* argv[] = {name, nullptr};
  wxApp::SetInstance(app);
  return wxEntryStart(argc, argv);
}

}  // namespace game
