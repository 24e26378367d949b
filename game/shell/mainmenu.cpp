// The main menu and the set-up of a new offline game.
#include "game/clock/time_control_question.h"
#include "game/game.h"
#include "game/shell/dialogs.h"
#include "game/shell/game_start.h"
#include "game/shell/listview.h"
#include "game/shell/random.h"
#include "game/shell/state.h"
#include "game/shell/speech.h"
#include "game/shell/variants.h"

namespace game {

// Replaces the accelerator table with an empty one, then builds the menu on a new panel and hands
// it to showpanel. The entry texts double as keys: am compares them literally, so a renamed entry
// must be changed in both places.
void Mywin::mainmenu() {
  accel_tbl = wxAcceleratorTable(0, nullptr);
  SetAcceleratorTable(accel_tbl);
  panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
  auto* vertical = new wxBoxSizer(wxVERTICAL);
  auto* horizontal = new wxBoxSizer(wxHORIZONTAL);
  menu = new ListView(panel, "Main Menu.");
  horizontal->Add(menu, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
  for (const char* entry : {"Offline Game.", "Online Game.", "Load Game.", "Chess Engine.", "Options.", "Exit."})
    menu->AddItem(entry);
  menu->FocusItem(0);
  menu->SelectItem(0);
  menu->SetFocus();
  menu->Bind(EVT_LISTVIEW_ACTIVATED, &Mywin::am, this);
  vertical->Add(horizontal, 0, 0, 0);
  panel->SetSizer(vertical);
  showpanel(panel);
}

// Clears the move lists and the loaded entry count whichever entry was activated, then dispatches
// on its label.
void Mywin::am(wxCommandEvent& event) {
  const wxString label = event.GetString();
  g.move_stack.clear();
  g.move_records.clear();
  g.loaded_entries = 0;
  if (label == "Exit.") {
    endit(0);
  } else if (label == "Offline Game.") {
    const bool white = choose_color() == 1;
    const std::string tag = get_mode().utf8_string();
    auto board = board_for_tag(tag);
    // The menu offers only the table's variants.
    if (!board) return;
    // All the questions come before start_game, so the new game enters g in one step, and before
    // the board screen is opened. Closing the colour or variant question does not cancel: its
    // focused row is the answer.
    const std::optional<clock::TimeControl> control = choose_time_control();
    start_game(g, {"offline", white, tag, std::move(*board), g.options.crazyhouse_drops, control});
    changescreen(&Mywin::board);
  } else if (label == "Load Game.") {
    g.mode = "offline";
    g.wantturn = random_int(0, 1) == 1;
    g.source.reset();
    loadgame();
  } else if (label == "Online Game.") {
    g.source.reset();
    changescreen(&Mywin::connect);
  } else if (label == "Chess Engine.") {
    changescreen(&Mywin::settings);
  } else if (label == "Options.") {
    changescreen(&Mywin::options_screen);
  }
}

// The answer is the label shown, which is translated into a variant tag before the dialog is
// destroyed.
wxString Mywin::get_mode() {
  auto* dialog = new modedialog();
  dialog->ShowModal();
  wxString tag = wxString::FromUTF8(tag_for_label(dialog->GetValue().utf8_string()));
  dialog->Destroy();
  return tag;
}

int Mywin::choose_color() {
  auto* dialog = new ccolor();
  dialog->ShowModal();
  // Read once and kept, since "random" draws again on each call.
  int colour = dialog->GetValue();
  dialog->Destroy();
  return colour;
}

std::optional<clock::TimeControl> Mywin::choose_time_control() {
  const auto ask = [](const std::string& prompt, const std::string& typed) -> std::optional<std::string> {
    auto* dialog = new MyDialog(nullptr, wxString::FromUTF8(prompt), false);
    dialog->SetName(wxString::FromUTF8(prompt));
    dialog->SetValue(wxString::FromUTF8(typed));
    const bool answered = dialog->ShowModal() == wxID_OK;
    const std::string text = dialog->GetValue().utf8_string();
    dialog->Destroy();
    // Cancelling gives nullopt, while OK on an empty field gives an empty string, so the two stay
    // distinct.
    if (!answered) return std::nullopt;
    return text;
  };
  // Cancelling a typed control asks the question again.
  for (;;) {
    auto* dialog = new timecontroldialog();
    dialog->ShowModal();
    // The dialog's rows are built from this same list, so the row is the index.
    const clock::TimeControlChoice& chosen = clock::time_control_choices()[dialog->GetValue()];
    dialog->Destroy();
    if (!chosen.asks_for_other) return chosen.control;
    // An empty result goes round the loop and opens the list of controls again.
    if (auto typed = clock::ask_other_time_control(ask, [](const std::string& refusal) { speak(refusal); }))
      return typed;
  }
}

// Reading the answer also removes the piece from g.pieces, so calling this already spends it.
chess::Piece Mywin::cPiece() {
  auto* dialog = new cpiece();
  dialog->ShowModal();
  chess::Piece piece = dialog->GetValue();
  dialog->Destroy();
  return piece;
}

}  // namespace game
