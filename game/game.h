// The game module: its entry, and the one window Mywin that carries every
// screen as a panel and the handlers of all screens.
#pragma once

#include <wx/wx.h>

#include "chess/types.h"

namespace game {

class ListView;

// The module's entry: resets the speech memory and the sound slots, then runs
// main(). Returns when the window is gone; start-up failures leave it as
// exceptions. The speech and audio outputs and the settings folder are the
// caller's: installed before (game/shell/services.h), released after.
void start();
// Opens the opening book, creates the toolkit application and the window,
// and runs the event loop.
void main();

class Mywin : public wxFrame {
 public:
  Mywin(wxWindow* parent, const wxString& title);

  // --- window and start-up
  void showpanel(wxPanel* shown);
  // Replaces the screen shown with the one `builder` (mainmenu, board, ...)
  // makes. Every screen change goes through here: it happens once the
  // handler now running has returned, so no control is destroyed inside one
  // of its own events. The latest request before then wins.
  void changescreen(void (Mywin::*builder)());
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
  void (Mywin::*next_screen_)() = nullptr;  // the screen change waiting to happen
};

}  // namespace game
