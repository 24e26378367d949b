// The engine settings screen driven by real key presses: opened from the
// main menu, its lists refilled as the engine list moves, engines added
// through the file dialog and the name prompt, and the choice saved.
#include <X11/keysym.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/filedlg.h>

#include "game/shell/dialogs.h"
#include "engine_record_print.h"
#include "key_script.h"
#include "window_fixture.h"

using namespace game;
using namespace game_test;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> SKILLS = {"not set", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
const std::vector<std::string> DEPTHS = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "10",
                                         "11", "12", "13", "14", "15", "16", "17", "18", "19"};
const std::vector<std::string> BUILTIN_SKILLS = {"not set",  "Level 1.", "Level 2.", "Level 3.", "Level 4.",
                                                 "Level 5.", "Level 6.", "Level 7.", "Level 8."};
const std::vector<std::string> BUILTIN_DEPTHS = {"1", "2"};

const EngineRecord STOCKFISH{"Stockfish", "not set", 2, "/usr/games/stockfish"};
const EngineRecord FAIRY{"fairy", "30", 7, "/usr/games/fairy-stockfish"};

// The name a screen reader is given for a list.
std::string accessible_name(const ListView* list) {
  const char* name = atk_object_get_name(gtk_widget_get_accessible(const_cast<ListView*>(list)->GtkGetTreeView()));
  return name ? name : "";
}

// A list as the player meets it: its question (heading, window name and
// accessible name), its rows, and the row focused and selected.
struct Shown {
  std::string question;
  std::vector<std::string> rows;
  int row;
  bool operator==(const Shown&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Shown& s) {
    os << s.question << " [";
    for (const auto& r : s.rows) os << r << ",";
    return os << "] row " << s.row;
  }
};
Shown shown(const ListView* list) {
  const std::string question = list->ColumnHeading().utf8_string();
  const bool named = list->GetName() == question && accessible_name(list) == question;
  const int row = list->FocusedItem() == list->SelectedItem() ? list->FocusedItem() : -2;
  return {named ? question : "names differ: " + question, items_of(list), row};
}

// The three lists of the settings screen.
struct Screen {
  Shown engines, skills, depths;
  bool operator==(const Screen&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Screen& s) {
    return os << "{" << s.engines << " | " << s.skills << " | " << s.depths << "}";
  }
};

wxButton* button(wxWindow* panel, const wxString& label) {
  for (wxWindow* child : panel->GetChildren())
    if (auto* b = dynamic_cast<wxButton*>(child); b && b->GetLabel() == label) return b;
  return nullptr;
}

MyDialog* open_prompt() {
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<MyDialog*>(top); dialog && dialog->IsShown() && dialog->IsModal()) return dialog;
  return nullptr;
}

// Answers the file dialog and the message boxes as they come and lets the
// name prompt show, for the keys to answer it; notes every dialog with what
// it said and how it asked.
class Dialogs : public wxModalDialogHook {
 public:
  Dialogs() { Register(); }
  ~Dialogs() override { Unregister(); }
  fs::path file;              // the file chosen in the file dialog
  int file_answer = wxID_OK;  // and how the dialog was closed
  std::vector<std::string> seen;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
      const long style = files->GetWindowStyle() & (wxFD_OPEN | wxFD_SAVE | wxFD_FILE_MUST_EXIST);
      seen.push_back("file: " + files->GetMessage().utf8_string() + " (" + files->GetWildcard().utf8_string() +
                     (style == (wxFD_OPEN | wxFD_FILE_MUST_EXIST) ? ", open an existing file)" : ", other style)"));
      // Chosen before a Cancel too, as when the player picks a file and
      // then changes their mind.
      files->SetPath(file.string());
      return file_answer;
    }
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      const long style = box->GetMessageDialogStyle();
      seen.push_back("box " + box->GetCaption().utf8_string() + " " + box->GetMessage().utf8_string() +
                     ((style & wxOK) && (style & wxICON_INFORMATION) ? " (OK, information)" : " (other style)"));
      return wxID_OK;
    }
    if (auto* prompt = dynamic_cast<MyDialog*>(dialog)) seen.push_back("prompt: " + prompt->GetName().utf8_string());
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
};

struct EngineSettings : Window {
  const std::vector<EngineRecord> engines = {builtin_engine(), STOCKFISH, FAIRY};
  const std::vector<std::string> names = {"standard", "Stockfish", "fairy"};
  fs::path program;  // a file standing for an engine program the player adds
  Dialogs dialogs;

  void SetUp() override {
    Window::SetUp();
    g.chessengines = engines;
    program = config / "my engine";
    std::ofstream(program) << "#!/bin/sh\n";
    dialogs.file = program;
    dialogs.file_answer = wxID_OK;
    dialogs.seen.clear();
  }
  void TearDown() override {
    Window::TearDown();
    g.chessengines = {builtin_engine()};
    g.chessengine = builtin_engine();
  }
  std::function<wxTopLevelWindow*()> main_window() {
    return [this]() -> wxTopLevelWindow* { return alive ? win : nullptr; };
  }
  bool settings_shown() const { return alive && win->menu && win->difficulty && win->depth; }
  // The keyboard focus is on `control` of the settings screen.
  bool focus_on(std::function<wxWindow*()> control) const {
    return settings_shown() && control() && wxWindow::FindFocus() == control();
  }
  Screen screen() const { return {shown(win->menu), shown(win->difficulty), shown(win->depth)}; }
  // The screen with `engine_rows` (the engines offered when none are given).
  Screen expected(int engine_row, const std::vector<std::string>& skills, int skill_row,
                  const std::vector<std::string>& depths, int depth_row,
                  const std::vector<std::string>& engine_rows = {}) const {
    return {{"Engine selection.", engine_rows.empty() ? names : engine_rows, engine_row},
            {"Engine difficulty.", skills, skill_row},
            {"depths.", depths, depth_row}};
  }
  // Down to "Chess Engine." in the main menu, Return, and the screen up with
  // the keyboard focus on the engine list.
  void open_settings(KeyScript& keys) {
    for (int entry = 0; entry < 3; ++entry)
      keys.then(
          "Down in the main menu", main_window(),
          [this, entry] {
            return alive && win->menu && !win->difficulty && items_of(win->menu) == MENU &&
                   wxWindow::FindFocus() == win->menu && win->menu->FocusedItem() == entry;
          },
          XK_Down);
    keys.then(
            "Return on Chess Engine.", main_window(),
            [this] { return win->menu && !win->difficulty && win->menu->FocusedItem() == 3; }, XK_Return)
        .then("the settings screen", nullptr, [this] { return focus_on([this] { return win->menu; }); });
  }
  // The screen's controls in their Tab order: the engine list, "Add
  // Engine.", the skills, the depths and "Save and go back.".
  std::function<wxWindow*()> control(int index) {
    return [this, index]() -> wxWindow* {
      wxWindow* order[] = {win->menu, button(win->panel, "Add Engine."), win->difficulty, win->depth,
                           button(win->panel, "Save and go back.")};
      return order[index];
    };
  }
  // Return on "Add Engine.", reached by Tab from the engine list.
  void press_add_engine(KeyScript& keys) {
    keys.then(
            "Tab to Add Engine.", main_window(), [this] { return focus_on([this] { return win->menu; }); }, XK_Tab)
        .then(
            "Return on Add Engine.", main_window(),
            [this] { return focus_on([this] { return button(win->panel, "Add Engine."); }); }, XK_Return);
  }
};

// The screen opens on the current engine, with its skill and depth; the
// built-in search offers only its own choices. The three lists ask their
// questions as heading, window name and accessible name.
TEST_F(EngineSettings, OpensOnTheCurrentEngine) {
  struct Case {
    const char* what;
    EngineRecord current;
    Screen screen;
  } cases[] = {
      {"the built-in search", builtin_engine(), expected(0, BUILTIN_SKILLS, 0, BUILTIN_DEPTHS, 1)},
      {"an added engine", FAIRY, expected(2, SKILLS, 3, DEPTHS, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    g.chessengine = c.current;
    KeyScript keys;
    open_settings(keys);
    ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
    EXPECT_EQ(screen(), c.screen);
    // The controls in their order, for the eye and for Tab.
    wxSizer* row = win->panel->GetSizer()->GetItem(size_t(0))->GetSizer();
    ASSERT_NE(row, nullptr);
    std::vector<wxWindow*> controls;
    for (wxSizerItem* item : row->GetChildren()) controls.push_back(item->GetWindow());
    EXPECT_EQ(controls, (std::vector<wxWindow*>{win->menu, button(win->panel, "Add Engine."), win->difficulty,
                                                win->depth, button(win->panel, "Save and go back.")}));
    EXPECT_TRUE(dialogs.seen.empty());
    EXPECT_EQ(g.chessengine, c.current);
  }
}

// Down and Up in the engine list refill the other two lists: another engine
// opens on "not set" and depth 1, the current one on its own choices.
TEST_F(EngineSettings, ArrowKeysRefillTheLists) {
  KeyScript keys;
  open_settings(keys);
  std::vector<Screen> screens;
  auto on_engine = [this, &screens](int row) {
    return [this, &screens, row] {
      if (win->menu->SelectedItem() != row) return false;
      screens.push_back(screen());
      return true;
    };
  };
  keys.then(
          "Down to Stockfish", main_window(), [this] { return win->menu->FocusedItem() == 0; }, XK_Down)
      .then("Stockfish selected", nullptr, on_engine(1))
      .then(
          "Up to standard", main_window(), [this] { return win->menu->FocusedItem() == 1; }, XK_Up)
      .then("standard selected", nullptr, on_engine(0));
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_EQ(screens, (std::vector<Screen>{expected(1, SKILLS, 0, DEPTHS, 0),
                                          expected(0, BUILTIN_SKILLS, 0, BUILTIN_DEPTHS, 1)}));
  EXPECT_EQ(g.chessengine, builtin_engine());  // nothing saved by moving
}

// "Add Engine.": the file, then the name typed into the prompt. A cancelled
// file dialog or a blank name adds nothing; a name adds the engine, which,
// selected and saved at once, becomes the current engine at depth 1.
TEST_F(EngineSettings, AddingAnEngine) {
  const std::string file_dialog =
      "file: Please choose the engine you wish to add. (All files|*, open an existing file)";
  const std::string prompt = "prompt: Please enter a new name for your engine.";
  const std::string required = "box Oops. That field was required. (OK, information)";
  const std::string added =
      "box Great! Your engine has been added. Now select it in the list and configure it to your liking. (OK, "
      "information)";
  struct Case {
    const char* what;
    bool choose_file;
    std::vector<unsigned long> typed;  // into the prompt, before Return
    std::vector<std::string> seen;
    std::string name;  // the engine added; empty: none
  } cases[] = {
      {"the file dialog cancelled", false, {}, {file_dialog}, ""},
      {"no name", true, {}, {file_dialog, prompt, required}, ""},
      {"a blank name", true, {XK_space, XK_space}, {file_dialog, prompt, required}, ""},
      {"a name", true, {XK_d, XK_e, XK_e, XK_p, XK_space, XK_2}, {file_dialog, prompt, added}, "deep 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (!c.choose_file) dialogs.file_answer = wxID_CANCEL;
    KeyScript keys;
    open_settings(keys);
    press_add_engine(keys);
    if (c.choose_file) {
      for (unsigned long key : c.typed)
        keys.then(
            "a key in the prompt", open_prompt,
            [] { return open_prompt() && wxWindow::FindFocus() == open_prompt()->input; }, key);
      keys.then(
          "Return in the prompt", open_prompt,
          [] { return open_prompt() && wxWindow::FindFocus() == open_prompt()->input; }, XK_Return);
    }
    keys.then("the last dialog answered", nullptr, [&] { return dialogs.seen.size() >= c.seen.size(); });
    ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
    pump_events();
    EXPECT_EQ(dialogs.seen, c.seen);
    ASSERT_TRUE(settings_shown());
    std::vector<EngineRecord> now_offered = engines;
    std::vector<std::string> rows = names;
    if (!c.name.empty()) {
      now_offered.push_back({c.name, "not set", 2, program.string()});
      rows.push_back(c.name);
    }
    EXPECT_EQ(g.chessengines, now_offered);
    EXPECT_EQ(items_of(win->menu), rows);
    EXPECT_EQ(g.chessengine, builtin_engine());
    if (c.name.empty()) continue;

    // End selects the new engine; Tab past the button and both lists to
    // "Save and go back.", and Return there.
    KeyScript save;
    save.then(
            "End in the engine list", main_window(), [&] { return focus_on(control(0)); }, XK_End)
        .then("the new engine's lists", nullptr, [&] { return screen() == expected(3, SKILLS, 0, DEPTHS, 0, rows); });
    for (int index = 0; index < 4; ++index)
      save.then(
          "Tab", main_window(), [&, index] { return focus_on(control(index)); }, XK_Tab);
    save.then(
            "Return on Save and go back.", main_window(), [&] { return focus_on(control(4)); }, XK_Return)
        .then("the main menu", nullptr, [this] { return menu_ready(); });
    ASSERT_TRUE(save.run()) << "stuck at: " << save.stuck();
    EXPECT_EQ(g.chessengine, (EngineRecord{c.name, "not set", 1, program.string()}));
  }
}

// The built-in search's levels by real keys: Tab to the skill list, Down to
// "Level 3.", Tab past the depths to "Save and go back." and Return. The
// level is saved with the depth as it stood, and the screen opens on it again.
TEST_F(EngineSettings, ChoosingALevelOfTheBuiltInSearch) {
  KeyScript keys;
  open_settings(keys);
  for (int index = 0; index < 2; ++index)
    keys.then(
        "Tab", main_window(), [&, index] { return focus_on(control(index)); }, XK_Tab);
  for (int row = 0; row < 3; ++row)
    keys.then(
        "Down in the skills", main_window(),
        [&, row] { return focus_on(control(2)) && win->difficulty->FocusedItem() == row; }, XK_Down);
  keys.then("Level 3. focused", nullptr,
            [&] { return focus_on(control(2)) && screen() == expected(0, BUILTIN_SKILLS, 3, BUILTIN_DEPTHS, 1); });
  for (int index = 2; index < 4; ++index)
    keys.then(
        "Tab", main_window(), [&, index] { return focus_on(control(index)); }, XK_Tab);
  keys.then(
          "Return on Save and go back.", main_window(), [&] { return focus_on(control(4)); }, XK_Return)
      .then("the main menu", nullptr, [this] { return menu_ready(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_EQ(g.chessengine, (EngineRecord{"standard", "Level 3.", 2, ""}));

  KeyScript again;
  open_settings(again);
  ASSERT_TRUE(again.run()) << "stuck at: " << again.stuck();
  EXPECT_EQ(screen(), expected(0, BUILTIN_SKILLS, 3, BUILTIN_DEPTHS, 1));
  EXPECT_TRUE(dialogs.seen.empty());
}

}  // namespace
