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

}  // namespace game
