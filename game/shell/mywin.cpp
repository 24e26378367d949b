// The main window: construction, screen switching and closing.
#include <wx/stdpaths.h>

#include "game/game.h"
#include "game/shell/listview.h"
#include "game/shell/settings_file.h"
#include "game/shell/state.h"

namespace game {

std::filesystem::path settings_path() {
  wxStandardPaths& paths = wxStandardPaths::Get();
#if defined(__UNIX__) && !defined(__APPLE__)
  paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);  // ~/.config, as on other desktops
#endif
  return std::filesystem::path(paths.GetUserConfigDir().utf8_string()) / "Brimholt Chess.dat";
}

Mywin::Mywin(wxWindow* parent, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(850, 850), wxDEFAULT_FRAME_STYLE) {
  SetName("Chess.");
  Bind(wxEVT_ACTIVATE, &Mywin::on_activate, this);
  mainmenu();
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) { endit(e); });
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

void Mywin::on_activate(wxActivateEvent& event) {
  if (event.GetActive() && menu && panel && menu->GetParent() == panel) menu->SetFocus();
  event.Skip();
}

void Mywin::endit(wxCloseEvent&) { endit(0); }

void Mywin::endit(int) {
  write_settings(settings_path(), g.chessengine);  // a failure is silent: the window closes all the same
  Destroy();
}

}  // namespace game
