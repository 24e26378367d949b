// The engine settings screen: which engine plays, at what skill and depth,
// and adding engine programs. What it offers and saves is decided in
// engine_choices.h; this file holds the controls.
#include <optional>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/weakref.h>

#include "game/game.h"
#include "game/opponent/engine_choices.h"
#include "game/shell/file_dialog.h"
#include "game/shell/listview.h"
#include "game/shell/state.h"
#include "game/shell/voiced_controls.h"

namespace game {

namespace {

#if defined(__WINDOWS__)
const char* const ENGINE_PROGRAMS = "Executable file (*.exe)|*.exe";
#else
const char* const ENGINE_PROGRAMS = "All files|*";  // programs here have no extension
#endif

void fill(ListView* list, const std::vector<std::string>& rows) {
  list->Clear();
  for (const std::string& row : rows) list->AddItem(wxString::FromUTF8(row));
}

void focus_and_select(ListView* list, int row) {
  if (row < 0 || row >= list->ItemCount()) return;
  list->FocusItem(row);
  list->SelectItem(row);
}

std::optional<std::string> focused_text(const ListView* list) {
  const int row = list->FocusedItem();
  if (row < 0) return std::nullopt;
  return list->ItemText(row).utf8_string();
}

void tell(wxWindow* parent, const wxString& text, const wxString& caption) {
  message_box(text, caption, wxOK | wxICON_INFORMATION, parent);
}

}  // namespace

// Reached from the main menu only, which has already cleared the board's key table.
void Mywin::settings() {
  panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
  auto* vertical = new wxBoxSizer(wxVERTICAL);
  auto* horizontal = new wxBoxSizer(wxHORIZONTAL);
  menu = new ListView(panel, "Engine selection.");
  for (const EngineRecord& engine : g.chessengines) menu->AddItem(wxString::FromUTF8(engine.name));
  auto* add = new wxButton(panel, wxID_ANY, "Add Engine.");
  add->Bind(wxEVT_BUTTON, &Mywin::addengine, this);
  difficulty = new ListView(panel, "Engine difficulty.");
  fill(difficulty, skill_choices(""));  // an added engine's choices, until an engine is selected
  depth = new ListView(panel, "Engine depth.");
  fill(depth, depth_choices(""));
  menu->Bind(EVT_LISTVIEW_SELECTED, &Mywin::changeandadjust, this);
  focus_and_select(menu, current_engine_row(g.chessengines, g.chessengine.name));
  menu->SetFocus();
  // Selecting from here sends no event, so the lists are refilled as a
  // selection by the player refills them.
  wxCommandEvent selected(EVT_LISTVIEW_SELECTED);
  changeandadjust(selected);
  auto* save = new wxButton(panel, wxID_ANY, "Save and go back.");
  save->Bind(wxEVT_BUTTON, &Mywin::closesettings, this);
  for (wxWindow* control : std::vector<wxWindow*>{menu, add, difficulty, depth, save})
    horizontal->Add(control, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
  vertical->Add(horizontal, 0, 0, 0);
  voice_buttons(panel);
  panel->SetSizer(vertical);
  showpanel(panel);
}

void Mywin::changeandadjust(wxCommandEvent&) {
  if (!menu || !difficulty || !depth) return;
  const int row = menu->SelectedItem();
  if (row < 0) return;
  const std::string name = menu->ItemText(row).utf8_string();
  difficulty->SetHeading("Engine difficulty.");
  fill(difficulty, skill_choices(name));
  depth->SetHeading("depths.");
  fill(depth, depth_choices(name));
  const ChoiceRows rows = choice_rows(name, g.chessengine);
  focus_and_select(difficulty, rows.skill);
  focus_and_select(depth, rows.depth);
  Refresh();
}

void Mywin::addengine(wxCommandEvent&) {
  wxFileDialog choose(this, "Please choose the engine you wish to add.", "", "", ENGINE_PROGRAMS,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (show_file_dialog(choose, false) != wxID_OK) return;
  const std::string path = chosen_path(choose).utf8_string();
  if (!engine_program_exists(path)) return;
  // The dialogs run the event loop: the screen could be replaced meanwhile.
  wxWeakRef<ListView> engines(menu);
  const std::string name = ask("Please enter a new name for your engine.").utf8_string();
  if (!engine_name_given(name)) {
    tell(this, "That field was required.", "Oops.");
    return;
  }
  g.chessengines.push_back(added_engine(name, path));
  if (engines && engines == menu) menu->AddItem(wxString::FromUTF8(name));
  tell(this, "Your engine has been added. Now select it in the list and configure it to your liking.", "Great!");
  Refresh();
}

void Mywin::closesettings(wxCommandEvent&) {
  if (menu && difficulty && depth) {
    const ShownChoice shown{menu->FocusedItem(), focused_text(menu), focused_text(difficulty), focused_text(depth)};
    g.chessengine = chosen_engine(g.chessengines, shown, g.chessengine);
  }
  changescreen(&Mywin::mainmenu);
}

}  // namespace game
