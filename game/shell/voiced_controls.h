// The wx side of the game's own voice (game/shell/self_voicing.h): message
// boxes, file dialogs, buttons, text screens and text fields say what a
// screen reader would, while the game voices its own controls.
#pragma once

#include <functional>

#include <wx/filedlg.h>
#include <wx/wx.h>

namespace game {

// Every message box of the game: wxMessageBox, its caption, text and buttons
// said first.
int message_box(const wxString& message, const wxString& caption, long style, wxWindow* parent);

// Shows a file dialog modally, its question said first. The dialog itself is
// the toolkit's: its folders and files are not voiced.
int show_file_dialog(wxFileDialog& dialog, bool saving);

// Calls `say` once the keyboard focus has settled on `control` after it came
// there: not when the focus only passes by (the main window between two
// dialogs, a screen about to be replaced), nor again while no other control
// has been told since (toolkits report some arrivals twice).
void on_focus_settled(wxWindow* control, std::function<void()> say);

// `control` says text() each time it takes the keyboard focus: the first
// time waiting behind what was said before (its screen appearing), later
// cutting it off (the player came back to it).
void voice_focus(wxWindow* control, std::function<wxString()> text);

// Every button under `parent` says its label when it takes the focus.
void voice_buttons(wxWindow* parent);

// A prompt's field: each edit says what was typed or deleted, Left, Right,
// Home and End the character the caret reaches, Up and Down (one line
// only) the whole field.
void voice_typing(wxTextCtrl* field);

}  // namespace game
