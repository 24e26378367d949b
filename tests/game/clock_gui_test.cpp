// Games on a clock in the real window, by real key presses, on a clock the
// test moves by hand: the time control chosen and typed, T, the warnings and
// the cue, a game lost on time against the built-in opponent, and a UCI
// engine told the clocks that loses on time while it thinks.
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "child_processes.h"
#include "dialog_keys.h"
#include "fake_time.h"
#include "game/board/clock_turns.h"
#include "game/shell/dialogs.h"
#include "game/shell/game_start.h"
#include "key_script.h"
#include "window_fixture.h"

using namespace game;
using namespace game_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct ClockKeys : Window {
  FakeTime time;
  MessageBoxAnswers boxes;  // the colour message
  KeyScript keys;
  fs::path folder = fs::temp_directory_path() / ("velkaro-clock-keys-" + std::to_string(::getpid()));

  void before_window() override {
    g.time_source = &time;
    g.chessengine = {"standard", "not set", 1, ""};  // casual: a quick answer
    fs::create_directories(folder);
  }
  void TearDown() override {
    Window::TearDown();
    g.time_source = &clock::steady_time();
    g.clock.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::function<wxTopLevelWindow*()> main_window() {
    return [this]() -> wxTopLevelWindow* { return alive ? win : nullptr; };
  }
  std::vector<std::string> said() const {
    std::vector<std::string> out;
    for (const auto& u : platform->speech->said) out.push_back(u.text);
    return out;
  }
  bool heard(const std::string& text) const {
    const auto all = said();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  int cues(const std::string& cue) const {
    const auto& events = platform->audio->events;
    return int(std::count_if(events.begin(), events.end(),
                             [&](const std::string& e) { return e.rfind("open sounds/" + cue + " ", 0) == 0; }));
  }
  // A step that moves the clock once, then goes on.
  void advance(const std::string& what, std::chrono::milliseconds by) {
    auto done = std::make_shared<bool>(false);
    keys.then(what, nullptr, [this, by, done] {
      if (!*done) time.advance(by);
      *done = true;
      return true;
    });
  }
  void hear(const std::string& text) {
    keys.then("hear \"" + text + "\"", nullptr, [this, text] { return heard(text); });
  }
  // A key on the board, once the board has the focus.
  void on_board(const std::string& what, unsigned long key) {
    keys.then(
        what, main_window(), [this] { return board_has_focus(win); }, key);
  }
  // T on the board, then what it says.
  void press_t(const std::string& expected) {
    on_board("T", XK_t);
    hear(expected);
  }
  // From the main menu: "Offline Game.", the colour, standard chess and the
  // time control's entry.
  void new_game(int colour, int time_control) {
    keys.then(
        "Return on Offline Game.", main_window(), [this] { return menu_ready(); }, XK_Return);
    answer_by_keys<ccolor>(keys, "colour", colour);
    answer_by_keys<modedialog>(keys, "variant", 0);
    answer_by_keys<timecontroldialog>(keys, "time control", time_control);
  }
  // Types into the open prompt that asks `prompt`, then Return.
  void type_in_prompt(const std::string& prompt, const std::vector<unsigned long>& typed) {
    const auto open = [prompt]() -> wxTopLevelWindow* {
      auto* dialog = open_dialog<MyDialog>();
      return dialog && dialog->GetName() == wxString::FromUTF8(prompt) ? dialog : nullptr;
    };
    const auto ready = [open] {
      auto* dialog = static_cast<MyDialog*>(open());
      return dialog && wxWindow::FindFocus() == dialog->input;
    };
    for (unsigned long key : typed) keys.then(prompt + " typed", open, ready, key);
    keys.then(prompt + " Return", open, ready, XK_Return);
  }
};

}  // namespace

// With "Other time control.": a minute and no increment. The player moves
// once, hears the clocks, the warnings of their own time and the cue of the
// last seconds, and loses when the clock reaches zero; nothing is said of the
// game after that.
TEST_F(ClockKeys, AGameLostOnTimeAgainstTheBuiltinOpponent) {
  new_game(1, 5);
  type_in_prompt(clock::minutes_prompt, {XK_0});  // refused: asked again, keeping the 0
  hear("The minutes must be a whole number from 1 to 180.");
  type_in_prompt(clock::minutes_prompt, {XK_BackSpace, XK_1});
  type_in_prompt(clock::increment_prompt, {});
  keys.then("the board", main_window(), [this] { return board_has_focus(win) && heard("a1: white rook"); });
  press_t("You have 1 minute. The computer has 1 minute.");
  advance("2 s pass", 2s);
  for (unsigned long key : {XK_Down, XK_Right, XK_Right, XK_Right, XK_Right, XK_Return, XK_Down, XK_Down})
    on_board("the move e2e4", key);
  on_board("the move e2e4: Return", XK_Return);
  hear("It is white's turn.");  // the computer has answered
  press_t("You have 58 seconds. The computer has 1 minute.");
  advance("28 s pass", 28s);
  hear("30 seconds left.");
  advance("21 s pass", 21s);
  hear("10 seconds left.");
  keys.then("the cue of the last seconds", nullptr, [this] { return cues(CLOCK_TICK_CUE) > 0; });
  advance("9 s pass", 9s);
  hear("Your time is up. You lose!");
  keys.then("the main menu", main_window(), [this] { return menu_ready(); });
  ASSERT_TRUE(keys.run(120s)) << "stuck at: " << keys.stuck();

  EXPECT_EQ(cues("lose.ogg"), 1);
  const auto all = said();
  const auto end = std::find(all.begin(), all.end(), "Your time is up. You lose!");
  ASSERT_NE(end, all.end());
  EXPECT_EQ(std::count(all.begin(), all.end(), "30 seconds left."), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "One minute left."), 0) << "a minute to begin with is no warning";
  for (auto after = end + 1; after != all.end(); ++after)
    EXPECT_EQ(after->rfind("Main Menu.", 0), 0u) << "said after the end: " << *after;
  EXPECT_FALSE(g.clock->clock().running());
}

// Against a UCI engine on "5 minutes plus 3 seconds a move.", the player
// black: the engine is told both clocks (go wtime btime winc binc), each as
// it stands when it is asked, and loses on time while it thinks.
TEST_F(ClockKeys, AnEngineIsToldTheClocksAndLosesOnTimeWhileItThinks) {
  const fs::path program = folder / "engine";
  std::ofstream(program) << "#!/bin/sh\ncd '" << folder.string() << "' && exec '" VELKARO_PYTHON "' '" FAKE_ENGINE
                         << "' records_go\n";
  fs::permissions(program, fs::perms::owner_all);
  g.chessengine = {"recording", "not set", 3, program.string()};
  new_game(0, 1);
  keys.then("the engine's first move", main_window(),
            [this] { return board_has_focus(win) && heard("It is black's turn."); });
  advance("7 s pass", 7s);
  for (unsigned long key : {XK_Up, XK_Right, XK_Right, XK_Right, XK_Right, XK_Return, XK_Up, XK_Up})
    on_board("the move e7e5", key);
  on_board("the move e7e5: Return", XK_Return);
  hear("It is white's turn.");
  keys.then("the second go", nullptr, [this] {
    std::ifstream lines(folder / "go_lines.txt");
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) ++n;
    return n == 2;
  });
  press_t("You have 4 minutes 56 seconds. The computer has 5 minutes 3 seconds.");
  advance("the engine's time passes", 5min + 3s);
  hear("The computer's time is up. You win!");
  keys.then("the main menu", main_window(), [this] { return menu_ready(); });
  ASSERT_TRUE(keys.run(120s)) << "stuck at: " << keys.stuck();

  std::ifstream lines(folder / "go_lines.txt");
  std::vector<std::string> gos;
  for (std::string line; std::getline(lines, line);) gos.push_back(line);
  EXPECT_EQ(gos, (std::vector<std::string>{"go wtime 300000 btime 300000 winc 3000 binc 3000",
                                           "go wtime 303000 btime 296000 winc 3000 binc 3000"}));
  EXPECT_EQ(cues("win.ogg"), 1);
  EXPECT_EQ(win->opponent, nullptr);
  EXPECT_TRUE(pump_events_until([] { return child_processes().empty(); })) << "the engine has been stopped";
}

// The player's clock runs while the promotion question is open: the flag
// falls there, the question closes with the game, and nothing of the move
// is said or played after the end.
TEST_F(ClockKeys, TheFlagFallsWhileThePromotionQuestionIsOpen) {
  start_game(g, {"offline", true, "standard",
                 *chess::Board::from_fen("k6r/4P3/8/8/8/8/8/4K3 w - - 0 1", chess::Variant::Standard, false),
                 DropRule::Placement, clock::TimeControl{5min, 3s}});
  win->changescreen(&Mywin::board);
  keys.then("the board", main_window(), [this] { return board_has_focus(win) && heard("a1"); });
  for (int i = 0; i < 6; ++i) on_board("Down to a7", XK_Down);
  for (int i = 0; i < 4; ++i) on_board("Right to e7", XK_Right);
  on_board("pick up the pawn", XK_Return);
  on_board("Down to e8", XK_Down);
  on_board("put it down", XK_Return);
  keys.then(
      "the promotion question", [] { return open_dialog<piecedialog>(); },
      [] { return open_dialog<piecedialog>() != nullptr; });
  advance("5 minutes pass", 5min);
  hear("Your time is up. You lose!");
  keys.then("the question has closed, the main menu is back", main_window(),
            [this] { return open_dialog<piecedialog>() == nullptr && menu_ready(); });
  ASSERT_TRUE(keys.run(60s)) << "stuck at: " << keys.stuck() << "\n" << testing::PrintToString(said());
  const auto all = said();
  const auto end = std::find(all.begin(), all.end(), "Your time is up. You lose!");
  ASSERT_NE(end, all.end());
  for (auto after = end + 1; after != all.end(); ++after)
    EXPECT_EQ(after->rfind("Main Menu.", 0), 0u) << "said after the end: " << *after;
  EXPECT_EQ(cues("promotion.ogg"), 0);
}
