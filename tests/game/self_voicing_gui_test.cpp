// The game's own voice for its controls, driven by real key presses: with no
// screen reader, every list and dialog of a new offline game is heard in order
// as the player arrows and presses Return; with one running, or with the
// option "never", nothing is said beyond the game's own words.
#include <X11/keysym.h>

#include <algorithm>

#include "dialog_keys.h"
#include "game/game.h"
#include "game/shell/dialogs.h"
#include "game/shell/options.h"
#include "key_script.h"
#include "typed_keys.h"
#include "window_fixture.h"

using namespace game;
using namespace game_test;

namespace {

struct SelfVoicingKeys : Window {
  bool reader_runs = false;
  SelfVoicing setting = SelfVoicing::Automatic;
  void before_window() override {
    platform->screen_reader->runs = reader_runs;
    g.options.self_voicing = setting;
  }

  std::function<wxTopLevelWindow*()> main_window() {
    return [this]() -> wxTopLevelWindow* { return alive ? win : nullptr; };
  }
  // What was said, each text marked "!" when it cut off what went before.
  std::vector<std::string> heard_lines() const {
    std::vector<std::string> out;
    for (const Utterance& u : platform->speech->said) out.push_back((u.interrupt ? "! " : "  ") + u.text);
    return out;
  }
  std::string story() const {
    std::string out;
    for (const std::string& line : heard_lines()) out += line + "\n";
    return out;
  }
  bool heard(const std::string& text) const {
    const auto& said = platform->speech->said;
    return std::any_of(said.begin(), said.end(), [&](const Utterance& u) { return u.text == text; });
  }
  bool menu_at(int entry) const {
    return menu_ready_but_focus() && win->menu->FocusedItem() == entry && wxWindow::FindFocus() == win->menu;
  }
  bool menu_ready_but_focus() const { return alive && win->menu && items_of(win->menu) == MENU; }

  // From the main menu to the board of a new offline game: Down and Up in
  // the menu, Return on "Offline Game.", white (Down, Return), Down to
  // Chess 960 and Up again to standard chess, Return, the colour message
  // answered, the board.
  void new_offline_game(KeyScript& keys) {
    keys.then(
            "Down in the main menu", main_window(), [this] { return menu_at(0); }, XK_Down)
        .then(
            "Up in the main menu", main_window(), [this] { return menu_at(1); }, XK_Up)
        .then(
            "Return on Offline Game.", main_window(), [this] { return menu_at(0); }, XK_Return);
    answer_by_keys<ccolor>(keys, "colour", 1);
    const auto variant_at = [](int entry) {
      return [entry] {
        auto* dialog = open_dialog<modedialog>();
        return dialog && wxWindow::FindFocus() == dialog->bmenu && dialog->bmenu->FocusedItem() == entry;
      };
    };
    keys.then(
            "variant: Down", [] { return open_dialog<modedialog>(); }, variant_at(0), XK_Down)
        .then(
            "variant: Up", [] { return open_dialog<modedialog>(); }, variant_at(1), XK_Up)
        .then(
            "variant: Return", [] { return open_dialog<modedialog>(); }, variant_at(0), XK_Return);
    answer_by_keys<timecontroldialog>(keys, "time control", 0);
    keys.then("the board", main_window(), [this] { return board_has_focus(win); });
  }
};

TEST_F(SelfVoicingKeys, ANewOfflineGameIsHeardFromTheMainMenuToTheBoard) {
  MessageBoxAnswers boxes;  // the colour message
  KeyScript keys;
  new_offline_game(keys);
  keys.then("the first square said", nullptr, [this] { return heard("a1: white rook"); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck() << "\n" << story();
  // "!" marks a text that cuts off what went before.
  EXPECT_EQ(heard_lines(), (std::vector<std::string>{
                               "  Main Menu. Offline Game. 1 of 6.",
                               "! Online Game. 2 of 6.",
                               "! Offline Game. 1 of 6.",
                               "  What colour would you like to be? black. 1 of 3.",
                               "! white. 2 of 3.",
                               "  Mode Selection. Standard Chess. 1 of 9.",
                               "! Chess 960. 2 of 9.",
                               "! Standard Chess. 1 of 9.",
                               "  What time control would you like? No clock. 1 of 6.",
                               "  Game info: You are white. Your move. OK.",
                               "  a1: white rook",
                           }));
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"You are white. Your move."});
}

// A text prompt says its question; typing is echoed by character, Backspace
// says what went, Left the character the caret reaches, Up the whole field.
TEST_F(SelfVoicingKeys, APromptEchoesWhatIsTyped) {
  const auto prompt = [] { return open_dialog<MyDialog>(); };
  const auto holds = [prompt](const char* text) {
    return [prompt, text] {
      MyDialog* dialog = prompt();
      return dialog && wxWindow::FindFocus() == dialog->input && dialog->GetValue() == text;
    };
  };
  wxString answer = "not asked";
  win->CallAfter([&] { answer = win->ask("Please enter a new name for your engine."); });
  KeyScript keys;
  keys.then("a", prompt, holds(""), XK_a)
      .then("space", prompt, holds("a"), XK_space)
      .then("b", prompt, holds("a "), XK_b)
      .then("Backspace", prompt, holds("a b"), XK_BackSpace)
      .then("Left", prompt, holds("a "), XK_Left)
      .then(
          "Up", prompt, [this] { return heard("space"); }, XK_Up)
      .then(
          "Return", prompt, [this] { return heard("a "); }, XK_Return)
      .then("answered", nullptr, [&] { return answer == "a "; });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck() << "\n" << story();
  const std::vector<std::string> heard = heard_lines();
  // The main menu before and after: the focus comes back to it.
  EXPECT_EQ(heard, (std::vector<std::string>{"  Main Menu. Offline Game. 1 of 6.",
                                             "  Please enter a new name for your engine. Text field.", "! a", "! space",
                                             "! b", "! b", "! space", "! a ", "! Main Menu. Offline Game. 1 of 6."}));
}

// The move prompt of the I key is heard as any prompt: its question, what is
// typed, and the whole field as Up and Down recall the typed moves.
TEST_F(SelfVoicingKeys, TheMovePromptSaysWhatUpRecalls) {
  MessageBoxAnswers boxes;  // the colour message
  KeyScript keys;
  new_offline_game(keys);
  type_move_keys(
      keys, main_window(), [this] { return board_has_focus(win); }, "Qh5");
  type_move_keys(
      keys, main_window(), [this] { return board_has_focus(win) && heard("The queen on d1 cannot go to h5."); }, "d",
      false);
  const auto prompt = []() -> wxTopLevelWindow* { return open_prompt(); };
  keys.then(
          "Up", prompt, [] { return prompt_holds("d"); }, XK_Up)
      .then(
          "Down", prompt, [this] { return prompt_holds("Qh5") && heard("Qh5"); }, XK_Down)
      .then(
          "Escape", prompt, [] { return prompt_holds("d"); }, XK_Escape)
      .then("the board", nullptr, [this] { return board_has_focus(win) && !open_prompt(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck() << "\n" << story();
  const std::vector<std::string> heard = heard_lines();
  const auto asked = std::find(heard.begin(), heard.end(), "  Your move? Text field.");
  ASSERT_NE(asked, heard.end()) << story();
  const auto recalled = std::find(asked, heard.end(), "! Qh5");
  ASSERT_NE(recalled, heard.end()) << story();
  EXPECT_NE(std::find(recalled, heard.end(), "! d"), heard.end()) << story();
}

// Beside a screen reader, or with the option "never", the same keys hear
// only what the game has always said itself: the board's first square.
TEST_F(SelfVoicingKeys, NothingMoreBesideAScreenReaderOrWithNever) {
  struct Case {
    const char* name;
    bool reader_runs;
    SelfVoicing setting;
  };
  const Case cases[] = {
      {"a screen reader runs", true, SelfVoicing::Automatic},
      {"never, with no screen reader", false, SelfVoicing::Never},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    reader_runs = c.reader_runs;
    setting = c.setting;
    SetUp();
    MessageBoxAnswers boxes;
    KeyScript keys;
    new_offline_game(keys);
    keys.then("the first square said", nullptr, [this] { return heard("a1: white rook"); });
    ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck() << "\n" << story();
    pump_events();
    EXPECT_EQ(heard_lines(), std::vector<std::string>{"  a1: white rook"});
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"You are white. Your move."});
  }
}

// "always" voices the controls beside a screen reader too; a screen reader
// starting or quitting takes effect at the next focus.
TEST_F(SelfVoicingKeys, AlwaysAndAScreenReaderComingAndGoing) {
  TearDown();
  reader_runs = true;
  setting = SelfVoicing::Always;
  SetUp();
  KeyScript keys;
  keys.then(
          "Down in the main menu", main_window(),
          [this] { return menu_at(0) && heard("Main Menu. Offline Game. 1 of 6."); }, XK_Down)
      .then(
          "the reader stops, Down", main_window(),
          [this] {
            g.options.self_voicing = SelfVoicing::Automatic;
            return menu_at(1);
          },
          XK_Down)
      .then(
          "the reader quits, Down", main_window(),
          [this] {
            platform->screen_reader->runs = false;
            return menu_at(2);
          },
          XK_Down)
      .then("heard", nullptr, [this] { return menu_at(3) && heard("Chess Engine. 4 of 6."); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck() << "\n" << story();
  EXPECT_EQ(heard_lines(), (std::vector<std::string>{"  Main Menu. Offline Game. 1 of 6.", "! Online Game. 2 of 6.",
                                                     "! Chess Engine. 4 of 6."}));
}

}  // namespace
