// The options screen: each option with its current value in our list view;
// Enter opens a choice of its values, and the choice is kept at once in the
// settings file. Escape goes back to the main menu.
#include "game/game.h"
#include "game/shell/dialogs.h"
#include "game/shell/listview.h"
#include "game/shell/option_rows.h"
#include "game/shell/services.h"
#include "game/shell/settings_file.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"
#include "game/shell/text_size.h"

namespace game {

namespace {

void fill(ListView& list) {
  list.Clear();
  for (const OptionRow& row : option_rows()) list.AddItem(wxString::FromUTF8(option_row_text(row, g.options)));
}

}  // namespace

void Mywin::options_screen() {
  panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  menu = new ListView(panel, "Options.");
  fill(*menu);
  menu->FocusItem(0);
  menu->SelectItem(0);
  sizer->Add(menu, 1, wxEXPAND | wxALL, 5);
  panel->SetSizer(sizer);
  menu->SetFocus();
  menu->Bind(EVT_LISTVIEW_ACTIVATED, &Mywin::choose_option, this);
  screen_keys_ = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_ESCAPE, options_back_id_)};
  showpanel(panel);
}

void Mywin::choose_option(wxCommandEvent& event) {
  const std::vector<OptionRow> rows = option_rows();
  const int index = event.GetInt();
  if (index < 0 || index >= int(rows.size())) return;
  const OptionRow& row = rows[std::size_t(index)];
  if (row.type) {
    type_option(row, index);
    return;
  }
  wxArrayString values;
  for (const std::string& value : row.values(g.options)) values.Add(wxString::FromUTF8(value));
  auto* dialog = new optiondialog(wxString::FromUTF8(row.label + "?"), values, row.current(g.options));
  const int answer = dialog->ShowModal();
  const bool chosen = answer == 1 || answer == wxID_OK;  // Enter on a value, or the OK button
  const int value = dialog->GetValue();
  dialog->Destroy();
  if (!chosen || value < 0 || menu == nullptr) return;
  row.choose(g.options, value);
  option_changed(index);
}

void Mywin::type_option(const OptionRow& row, int index) {
  const wxString question = wxString::FromUTF8(row.label + "?");
  // A refused text is said and asked again; Escape leaves the value as it was.
  for (;;) {
    auto* dialog = new MyDialog(nullptr, question, false);
    dialog->SetName(question);
    dialog->SetValue(wxString::FromUTF8(row.values(g.options).front()));
    const bool answered = dialog->ShowModal() == wxID_OK;
    const std::string typed = dialog->GetValue().utf8_string();
    dialog->Destroy();
    if (!answered || menu == nullptr) return;
    std::string why;
    if (row.type(g.options, typed, &why)) break;
    speak(why);
  }
  option_changed(index);
}

void Mywin::option_changed(int index) {
  // Kept at once, as closing the window keeps it; a failure is silent.
  write_settings(settings_path(), g.chessengine, g.options, g.settings_document);
  // A new text size shows at once: the list takes it and is sized to it.
  if (menu->GetFont() != text_font()) {
    menu->SetFont(text_font());
    SetFont(text_font());
  }
  fill(*menu);
  menu->FocusItem(index);
  menu->SelectItem(index);
  panel->Layout();
  menu->SetFocus();
}

void Mywin::close_options(wxCommandEvent&) { changescreen(&Mywin::mainmenu); }

}  // namespace game
