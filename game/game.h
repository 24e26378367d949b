// The game module: its entry, and the one window Mywin that carries every
// screen as a panel and the handlers of all screens.
#pragma once

#include <filesystem>

#include <wx/wx.h>

#include "chess/types.h"

namespace game {

class ListView;

// The module's entry: resets the speech memory and the sound slots, then runs
// main(). Returns when the window is gone; start-up failures leave it as exceptions.
void start();
// Opens the audio output and the opening book, creates the toolkit
// application and the window, and runs the event loop.
void main();

// Where the settings file lives: "Brimholt Chess.dat" in the user's roaming
// configuration folder.
std::filesystem::path settings_path();

class Mywin : public wxFrame {
 public:
  Mywin(wxWindow* parent, const wxString& title);

  // --- window and start-up
  void showpanel(wxPanel* shown);
  void endit(wxCloseEvent& event);
  void endit(int unused = 0);

  // --- main menu and game set-up
  void mainmenu();
  void am(wxCommandEvent& event);
  wxString get_mode();  // the variant tag chosen
  int choose_color();   // 0 black, 1 white
  chess::Piece cPiece();

  // --- screens still to come
  void board();

  wxPanel* panel = nullptr;
  ListView* menu = nullptr;
  wxAcceleratorTable accel_tbl;

 private:
  void on_activate(wxActivateEvent& event);
  void not_ready(const wxString& what);
  wxWindow* initial_focus_ = nullptr;  // given the focus when the window is activated
};

}  // namespace game
