// The window driven by real key presses while a real event loop runs: the
// main menu's entries by Return, screen changes back and forth, and handlers
// that fail while the loop goes on.
#include <X11/keysym.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <gio/gio.h>
#include <nlohmann/json.hpp>
#include <wx/timer.h>

#include "dialog_keys.h"
#include "game/shell/dialogs.h"
#include "key_script.h"
#include "window_fixture.h"

using namespace game;
using namespace game_test;

namespace {

struct Keys : Window {
  KeyScript script;
  MessageBoxAnswers boxes;  // the board's colour message and "Are you sure you wish to quit?"
  std::function<wxTopLevelWindow*()> main_window() {
    return [this]() -> wxTopLevelWindow* { return alive ? win : nullptr; };
  }
  // Return on "Offline Game.", a colour and a variant by keys, then the
  // board screen with the focus on its button.
  void offline_game(int colour, int variant) { offline_game_steps(script, colour, variant); }
  void offline_game_steps(KeyScript& keys, int colour, int variant) {
    keys.then(
        "Return on Offline Game.", main_window(), [this] { return menu_ready(); }, XK_Return);
    answer_by_keys<ccolor>(keys, "colour", colour);
    answer_by_keys<modedialog>(keys, "variant", variant);
    answer_by_keys<timecontroldialog>(keys, "time control", 0);
    keys.then("the board screen", main_window(), [this] { return board_has_focus(win); });
  }
};

TEST_F(Keys, ReturnActivatesTheFocusedMenuEntry) {
  // "Offline Game." (entry 0): white, atomic chess, then the board screen.
  g.move_stack = {"white pawn from e2 to e4"};
  offline_game(1, 3);
  ASSERT_TRUE(script.run()) << "stuck at: " << script.stuck();
  EXPECT_EQ(g.mode, "offline");
  EXPECT_TRUE(g.wantturn);
  EXPECT_EQ(g.gamemode, "atomic");
  EXPECT_EQ(g.board.variant(), chess::Variant::Atomic);
  EXPECT_TRUE(g.move_stack.empty());

  // Back to the menu by Q on the board; then "Exit."
  // (the last entry) closes the window and writes the settings.
  KeyScript back;
  back.then(
          "Q on the board", main_window(), [this] { return board_has_focus(win); }, XK_q)
      .then(
          "End in the main menu", main_window(), [this] { return menu_ready(); }, XK_End)
      .then(
          "Return on Exit.", main_window(),
          [this] { return win->menu && win->menu->FocusedItem() == 5 && wxWindow::FindFocus() == win->menu; },
          XK_Return)
      .then(
          "the window is gone", [] { return nullptr; }, [this] { return !alive; });
  g.move_stack = {"white pawn from e2 to e4"};
  ASSERT_TRUE(back.run()) << "stuck at: " << back.stuck();
  EXPECT_TRUE(g.move_stack.empty());
  std::ifstream settings(config / "Brimholt Chess.dat");
  ASSERT_TRUE(settings);
  const nlohmann::json written = nlohmann::json::parse(settings);
  EXPECT_EQ(written["engine"], nlohmann::json({"standard", "not set", 2, ""}));
  EXPECT_EQ(written["options"]["self_voicing"], "automatic");
  EXPECT_EQ(written.size(), 2u) << written;
}

// Whether this process talks to an accessibility bus, as GTK's bridge to
// screen readers does when one runs.
bool accessibility_bus_up() {
  GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (session == nullptr) return false;
  GVariant* reply =
      g_dbus_connection_call_sync(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
                                  G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  g_object_unref(session);
  if (reply == nullptr) return false;
  g_variant_unref(reply);
  return true;
}

// Screens replaced from inside the events of their own controls: Return on
// the menu's entry builds the board screen, Q on the board builds the menu,
// again and again. Run also with the accessibility
// bus up (the screen reader's case), where destroying a control inside its
// own event used to crash.
TEST_F(Keys, SwitchingScreensBackAndForth) {
  if (std::getenv("VELKARO_EXPECT_A11Y_BUS")) {
    ASSERT_TRUE(accessibility_bus_up());
  }
  const int rounds = 25;
  for (int round = 0; round < rounds; ++round) {
    offline_game(round % 2, round % 9);
    script.then(
        "Q on the board", main_window(), [this] { return board_has_focus(win); }, XK_q);
  }
  script.then("the main menu again", main_window(), [this] { return menu_ready(); });
  ASSERT_TRUE(script.run(std::chrono::seconds(240))) << "stuck at: " << script.stuck();
  EXPECT_EQ(win->panel->GetChildren().size(), 1u);  // the menu alone: no screen left behind
  EXPECT_EQ(win->GetChildren().size(), 1u);         // one panel
}

// A failure inside a handler ends that handler only: the event loop goes on
// and handles the events that come later, from the same source too.
TEST_F(Keys, AFailingHandlerEndsOnlyThatHandler) {
  enum class Source { Button, Timer, ScreenChange };
  const std::pair<Source, const char*> sources[] = {
      {Source::Button, "a button pressed by Return"},
      {Source::Timer, "a timer"},
      {Source::ScreenChange, "a screen being built, as its speech fails"},
  };
  for (const auto& [source, name] : sources) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    int calls = 0;
    KeyScript keys;
    wxTimer timer;
    wxButton* button = nullptr;
    switch (source) {
      case Source::Button:
        button = new wxButton(win->panel, wxID_ANY, "Fail.");
        button->Bind(wxEVT_BUTTON, [&calls](wxCommandEvent&) {
          ++calls;
          throw std::runtime_error("a handler failed");
        });
        // Return twice: the second press comes after the first handler failed.
        keys.then(
                "Return on the failing button", main_window(),
                [&] {
                  // The window gives its list the focus when activated.
                  if (wxWindow::FindFocus() != button) button->SetFocus();
                  return calls == 0 && wxWindow::FindFocus() == button;
                },
                XK_Return)
            .then(
                "Return again", main_window(), [&] { return calls == 1; }, XK_Return)
            .then("the second call", nullptr, [&] { return calls == 2; });
        break;
      case Source::Timer:
        timer.Bind(wxEVT_TIMER, [&calls](wxTimerEvent&) {
          ++calls;
          throw std::runtime_error("a timer handler failed");
        });
        timer.Start(30);
        keys.then("three calls", nullptr, [&] { return calls >= 3; });
        break;
      case Source::ScreenChange:
        // The board screen fails at its first words; it is there all the
        // same, and Q brings the menu back.
        platform->speech->broken = true;
        offline_game_steps(keys, 0, 0);
        keys.then(
                "Q on the board", main_window(), [this] { return board_has_focus(win); }, XK_q)
            .then("the main menu again", nullptr, [this] { return menu_ready(); });
        break;
    }
    // Later key events still reach the menu.
    keys.then(
            "Down in the menu", main_window(),
            [&] {
              if (wxWindow::FindFocus() != win->menu) win->menu->SetFocus();
              return wxWindow::FindFocus() == win->menu && win->menu->FocusedItem() == 0;
            },
            XK_Down)
        .then("the menu moved", nullptr, [&] { return win->menu->FocusedItem() == 1; });
    EXPECT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
    timer.Stop();
    if (source == Source::ScreenChange) {
      EXPECT_EQ(platform->speech->failures, 1);
    }
  }
}

}  // namespace
