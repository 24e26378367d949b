// The main window: construction, screen switching and closing.
#include <utility>

#include "game/analysis/analysis_session.h"
#include "game/board/board_picture.h"
#include "game/game.h"
#include "game/online/online_session.h"
#include "game/shell/listview.h"
#include "game/shell/services.h"
#include "game/shell/settings_file.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"
#include "game/shell/text_size.h"

namespace game {

Mywin::Mywin(wxWindow* parent, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(DEFAULT_WINDOW_SIDE, DEFAULT_WINDOW_SIDE),
              wxDEFAULT_FRAME_STYLE) {
  SetName("Chess.");
  SetFont(text_font());
  Bind(wxEVT_ACTIVATE, &Mywin::on_activate, this);
  bind_board_commands();
  bind_online_commands();
  bind_analysis_commands();
  options_back_id_ = wxWindow::NewControlId();
  Bind(wxEVT_MENU, &Mywin::close_options, this, options_back_id_);
  mainmenu();
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) { endit(e); });
}

// The timer is not a child window: it would outlive the window and fire at it.
Mywin::~Mywin() {
  set_speech_watcher(nullptr);
  stop_timer();
  stop_opponent();
  stop_analysis();
  leave_online();
}

void Mywin::showpanel(wxPanel* shown) {
  shown->Show();
  shown->Fit();
  shown->Layout();
  shown->Update();
  Show();
  Fit();
  Update();
  Refresh();
  Center();
}

void Mywin::changescreen(void (Mywin::*builder)()) {
  const bool waiting = next_screen_ != nullptr;
  next_screen_ = builder;
  if (waiting) return;
  CallAfter([this] {
    auto build = std::exchange(next_screen_, nullptr);
    if (build == nullptr || IsBeingDeleted()) return;
    try {
      if (panel) panel->Destroy();
      panel = nullptr;
      menu = nullptr;
      info1 = nullptr;
      sum = nullptr;
      difficulty = nullptr;
      depth = nullptr;
      grid = nullptr;
      spoken_line = nullptr;
      screen_keys_.clear();
      (this->*build)();
    } catch (...) {
      // A deferred call is not an event handler, so the toolkit would let a
      // failure unwind through its own C code: hand it over as a handler's
      // failure is, which ends this call only.
      wxEvtHandler::WXConsumeException();
    }
  });
}

void Mywin::on_activate(wxActivateEvent& event) {
  if (event.GetActive() && menu && panel && menu->GetParent() == panel) menu->SetFocus();
  event.Skip();
}

void Mywin::endit(wxCloseEvent&) { endit(0); }

void Mywin::endit(int) {
  stop_timer();
  stop_opponent();
  stop_analysis();
  leave_online();
  write_settings(settings_path(), g.chessengine, g.options,
                 g.settings_document);  // a failure is silent: the window closes all the same
  Destroy();
}

}  // namespace game
