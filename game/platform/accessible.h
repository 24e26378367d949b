// What screen readers are told about a window beyond what the toolkit tells them.
#pragma once

#include <wx/wx.h>

namespace game {

// The name a screen reader announces for a list (on GTK, set on the
// accessible of the native widget; the window name does not reach it).
void set_accessible_name(wxWindow* window, const wxString& name);
// Announce a dialog as a dialog (GTK reports a wxDialog as a frame).
void mark_as_dialog(wxDialog* dialog);
// Gives `target` the keyboard focus each time `top` is activated: focus set
// right after Show races with the screen reader, activation does not.
void focus_when_activated(wxTopLevelWindow* top, wxWindow* target);

}  // namespace game
