/*
 * Builds modal questions in two shapes: a list with an OK button, and a text field with OK and
 * Cancel. The ChoiceDialog constructor does all the layout, while the subclasses supply the
 * question and the rows and turn the focused row into an answer. Answers are read from the live
 * control, so GetValue belongs after ShowModal and before Destroy. Several answers are decoded
 * from the row's position, so the order of the labels and the decoding must change together.
 */
#include "game/shell/dialogs.h"

#include <algorithm>

#include "game/clock/time_control.h"
#include "game/platform/accessible.h"
#include "game/shell/random.h"
#include "game/shell/state.h"
#include "game/shell/text_size.h"
#include "game/shell/variants.h"
#include "game/shell/voiced_controls.h"

namespace game {

namespace {

wxArrayString labels(std::initializer_list<const char*> items) {
  wxArrayString out;
  for (const char* item : items) out.Add(wxString::FromUTF8(item));
  return out;
}

wxArrayString variant_labels() {
  wxArrayString out;
  for (const auto& v : VARIANT_CHOICES) out.Add(wxString::FromUTF8(v.label));
  return out;
}

// One row per entry of g.pieces and in its order, duplicates included, so that cpiece::GetValue
// can use the row as an index into g.pieces.
wxArrayString pocket_labels() {
  wxArrayString out;
  for (chess::Piece p : g.pieces) out.Add(wxString::FromUTF8(chess::piece_type_name(chess::type_of(p))));
  return out;
}

wxArrayString time_control_labels() {
  wxArrayString out;
  for (const auto& choice : clock::time_control_choices()) out.Add(wxString::FromUTF8(choice.text));
  return out;
}

}  // namespace

ChoiceDialog::ChoiceDialog(const wxString& question, const wxArrayString& items) : wxDialog(nullptr, wxID_ANY, "") {
  SetFont(text_font());
  bmenu = new ListView(this, question);
  bmenu->AddItems(items);
  // An empty list, such as one built from no captured pieces, has no row 0 to focus.
  if (bmenu->ItemCount() > 0) {
    bmenu->FocusItem(0);
    bmenu->SelectItem(0);
  }
  // The list sends a command event, which travels up to its parent, so binding on the dialog is
  // enough.
  Bind(EVT_LISTVIEW_ACTIVATED, &ChoiceDialog::endit, this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(bmenu, 1, wxEXPAND | wxALL, 5);
  sizer->Add(CreateButtonSizer(wxOK), 0, wxEXPAND | wxALL, 5);
  // Fitting comes after the rows are added, because the list's minimum size grows with its
  // entries.
  SetSizerAndFit(sizer);
  voice_buttons(this);
  mark_as_dialog(this);
  focus_when_activated(this, bmenu);
  bmenu->SetFocus();
}

void ChoiceDialog::endit(wxCommandEvent&) { EndModal(1); }

ccolor::ccolor() : ChoiceDialog("What colour would you like to be?", labels({"black", "white", "random"})) {}

// Rows follow the labels: 0 is black, 1 is white, 2 draws. No focused row (-1) counts as black.
int ccolor::GetValue() {
  int focused = bmenu->FocusedItem();
  if (focused == 2) return random_int(0, 1);
  return focused == 1 ? 1 : 0;
}

modedialog::modedialog() : ChoiceDialog("Mode Selection.", variant_labels()) {}

wxString modedialog::GetValue() {
  int focused = bmenu->FocusedItem();
  return bmenu->ItemText(focused < 0 ? 0 : focused);
}

timecontroldialog::timecontroldialog() : ChoiceDialog("What time control would you like?", time_control_labels()) {}

int timecontroldialog::GetValue() const {
  const int focused = bmenu->FocusedItem();
  return focused < 0 ? 0 : focused;
}

piecedialog::piecedialog(bool caps_, bool king)
    : ChoiceDialog("What should this be promoted to?", king ? labels({"Rook.", "Knight.", "Bishop.", "Queen.", "King."})
                                                            : labels({"Rook.", "Knight.", "Bishop.", "Queen."})),
      caps(caps_) {}

// The last row bounds the letters, so with four rows (last is 3) "K" cannot come out; a focus
// outside the rows gives the rook. Row 3 without caps turns 'Q' into 'q'.
wxString piecedialog::GetValue() {
  static const char LETTERS[] = {'R', 'N', 'B', 'Q', 'K'};
  const int last = bmenu->ItemCount() - 1;
  int focused = bmenu->FocusedItem();
  char letter = LETTERS[focused < 0 || focused > last ? 0 : focused];
  return wxString(caps ? letter : char(letter + ('a' - 'A')));
}

cpiece::cpiece() : ChoiceDialog("What piece should be dropped?", pocket_labels()) {}

// Changes g.pieces, so a second call would take another piece. With nothing to drop it returns
// NO_PIECE, and a focus outside the list falls back to the first piece.
chess::Piece cpiece::GetValue() {
  int focused = bmenu->FocusedItem();
  if (g.pieces.empty()) return chess::NO_PIECE;
  if (focused < 0 || focused >= int(g.pieces.size())) focused = 0;
  chess::Piece p = g.pieces[focused];
  g.pieces.erase(g.pieces.begin() + focused);
  return p;
}

helpdialog::helpdialog(const wxArrayString& lines) : ChoiceDialog("Commands of this screen.", lines) {}

gamemenudialog::gamemenudialog(const wxArrayString& entries) : ChoiceDialog("Game menu.", entries) {}

optiondialog::optiondialog(const wxString& question, const wxArrayString& values, int current)
    : ChoiceDialog(question, values) {
  // The base constructor has already focused row 0, which stays the choice when `current` is out
  // of range.
  if (current >= 0 && current < bmenu->ItemCount()) {
    bmenu->FocusItem(current);
    bmenu->SelectItem(current);
  }
  // Escape leaves the option as it was (without this, it would press OK).
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE)
      EndModal(wxID_CANCEL);
    else
      e.Skip();
  });
}

MyDialog::MyDialog(wxWindow* parent, const wxString& caption, bool multiline)
    : wxDialog(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  SetFont(text_font());
  auto* label = new wxStaticText(this, wxID_ANY, caption);
  // As wide as the question, and a line of text high unless it takes many.
  const wxSize text = GetTextExtent(caption);
  // The width is the larger of 400 DIP and the question's width plus 20 DIP; a height of -1 leaves
  // a one-line field at its default.
  input = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition,
                         wxSize(std::max(FromDIP(400), text.x + FromDIP(20)), multiline ? FromDIP(300) : -1),
                         multiline ? wxTE_MULTILINE : 0);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(label, 0, wxALL, 5);
  sizer->Add(input, 1, wxEXPAND | wxALL, 5);
  sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(sizer);
  // The caption is captured by value because the callback runs after the constructor's parameter
  // is gone, and the field's text is read at the time of speaking.
  voice_focus(input, [this, caption] {
    return wxString::FromUTF8(prompt_text(caption.utf8_string(), input->GetValue().utf8_string()));
  });
  voice_typing(input);
  voice_buttons(this);
  mark_as_dialog(this);
  focus_when_activated(this, input);
  input->SetFocus();
}

void MyDialog::SetValue(const wxString& value) {
  input->SetValue(value);
  input->SelectAll();
}

wxString MyDialog::GetValue() const { return input->GetValue(); }

}  // namespace game
