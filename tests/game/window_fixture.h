// A fresh main window for each test, with recording speech and audio and a
// settings folder of its own.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/weakref.h>

#include "game/game.h"
#include "game/shell/listview.h"
#include "game/shell/random.h"
#include "game/shell/state.h"
#include "gui_testing.h"
#include "recording.h"

namespace game_test {

inline const std::vector<std::string> MENU = {"Offline Game.", "Online Game.", "Load Game.",
                                              "Chess Engine.", "Options.",     "Exit."};

inline std::vector<std::string> items_of(const game::ListView* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->ItemCount(); ++i) out.push_back(list->ItemText(i).utf8_string());
  return out;
}

// The board screen is up: its grid, and no menu.
inline bool board_shown(const game::Mywin* win) { return win && win->grid && win->menu == nullptr; }

// The keyboard focus is on the board (the grid or the window it draws cells in).
inline bool board_has_focus(const game::Mywin* win) {
  wxWindow* focus = wxWindow::FindFocus();
  return board_shown(win) && focus && (focus == win->grid || focus->GetParent() == win->grid);
}

struct Window : testing::Test {
  game::Mywin* win = nullptr;
  std::filesystem::path config;
  std::optional<RecordingPlatform> platform;
  wxWeakRef<game::Mywin> alive;

  void SetUp() override {
    config = std::filesystem::temp_directory_path() / ("velkaro-gui-" + std::to_string(::getpid()));
    std::filesystem::remove_all(config);
    std::filesystem::create_directories(config);
    platform.emplace(config.string());
    game::g.chessengine = game::builtin_engine();
    game::g.options = {};
    game::g.settings_document.clear();
    before_window();
    win = new game::Mywin(nullptr, "Velkaro. By Brimholt.");
    alive = win;
    pump_events();
  }
  // Runs once the recording platform is installed, before the window is made.
  virtual void before_window() {}
  void TearDown() override {
    if (alive) alive->Destroy();
    pump_events();
    game::set_random_source(nullptr);
    platform.reset();
    std::filesystem::remove_all(config);
  }
  wxCommandEvent activation(const std::string& label) {
    wxCommandEvent e(game::EVT_LISTVIEW_ACTIVATED);
    e.SetString(wxString::FromUTF8(label));
    return e;
  }
  // The main menu as it opens: its entries, entry 0 focused and selected,
  // the question as name and heading, and the keyboard focus.
  bool menu_ready() const {
    return alive && win->menu && items_of(win->menu) == MENU && win->menu->FocusedItem() == 0 &&
           win->menu->SelectedItem() == 0 && win->menu->GetName() == "Main Menu." &&
           win->menu->ColumnHeading() == "Main Menu." && wxWindow::FindFocus() == win->menu;
  }
  void expect_menu_ready() {
    ASSERT_NE(win->menu, nullptr);
    EXPECT_EQ(items_of(win->menu), MENU);
    EXPECT_EQ(win->menu->FocusedItem(), 0);
    EXPECT_EQ(win->menu->SelectedItem(), 0);
    EXPECT_EQ(win->menu->GetName(), "Main Menu.");
    EXPECT_EQ(win->menu->ColumnHeading(), "Main Menu.");
    EXPECT_EQ(wxWindow::FindFocus(), win->menu);
  }
};

}  // namespace game_test
