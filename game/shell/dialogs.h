// The game's questions: four choice dialogs, whose list carries the question
// so the screen reader announces it, and the text dialog MyDialog (both
// voiced by the game itself where no screen reader runs). Callers
// create one, show it modally, read GetValue and destroy it; however a
// choice dialog is closed, its focused item is the answer.
#pragma once

#include <wx/wx.h>

#include "chess/types.h"
#include "game/shell/listview.h"

namespace game {

class ChoiceDialog : public wxDialog {
 public:
  ListView* bmenu = nullptr;
  // Ends the modal loop with code 1 (bound to item activation).
  void endit(wxCommandEvent& event);

 protected:
  ChoiceDialog(const wxString& question, const wxArrayString& items);
};

class ccolor : public ChoiceDialog {
 public:
  ccolor();
  // 0 for black, 1 for white; "random" draws 0 or 1 anew on each call.
  int GetValue();
};

class modedialog : public ChoiceDialog {
 public:
  modedialog();
  wxString GetValue();  // the focused label, "Standard Chess." ...
};

// The time control of a new game: "No clock." first, then the controls of
// game/clock/time_control.h, and "Other time control." last.
class timecontroldialog : public ChoiceDialog {
 public:
  timecontroldialog();
  int GetValue() const;  // the index of the focused choice in time_control_choices()
};

class piecedialog : public ChoiceDialog {
 public:
  // With `king`, "King." is offered too (suicide chess promotes to a king).
  explicit piecedialog(bool caps, bool king = false);
  wxString GetValue();  // R, N, B, Q (or K); lower case unless caps
  bool caps;
};

class cpiece : public ChoiceDialog {
 public:
  cpiece();  // lists g.pieces
  // Takes the focused piece out of g.pieces and returns it.
  chess::Piece GetValue();
};

// The list of a screen's commands, one "key: what it does" line each.
// ShowModal gives 1 when an entry was activated (Enter), anything else when
// the list was closed (Escape).
class helpdialog : public ChoiceDialog {
 public:
  explicit helpdialog(const wxArrayString& lines);
};

// One option's values, the current one focused; the answer is the focused
// index once the dialog ends with code 1 (Escape ends it otherwise).
// The game menu of the board: Enter on an entry gives 1, Escape closes it.
class gamemenudialog : public ChoiceDialog {
 public:
  explicit gamemenudialog(const wxArrayString& entries);
};

class optiondialog : public ChoiceDialog {
 public:
  optiondialog(const wxString& question, const wxArrayString& values, int current);
  int GetValue() const { return bmenu->FocusedItem(); }
};

class MyDialog : public wxDialog {
 public:
  MyDialog(wxWindow* parent, const wxString& caption, bool multiline);
  void SetValue(const wxString& value);  // and select it all, so typing replaces it
  wxString GetValue() const;
  wxTextCtrl* input = nullptr;
};

}  // namespace game
