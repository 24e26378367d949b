// The board screen. Until the board is built, this panel says so plainly and
// offers the way back; it shows nothing that looks like a game.
#include "game/game.h"
#include "game/shell/speech.h"

namespace game {

void Mywin::board() {
  panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  const wxString text = "The board is not ready yet.";
  sizer->Add(new wxStaticText(panel, wxID_ANY, text), 0, wxALL, 10);
  auto* back = new wxButton(panel, wxID_ANY, "Back to the main menu.");
  sizer->Add(back, 0, wxALL, 10);
  back->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { changescreen(&Mywin::mainmenu); });
  panel->SetSizer(sizer);
  showpanel(panel);
  back->SetFocus();
  speak(text.utf8_string());
}

}  // namespace game
