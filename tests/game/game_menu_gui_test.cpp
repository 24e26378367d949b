// The game menu by real key presses: Escape opens and closes it, and its
// entries take back (as Ctrl+Z does, also while the computer thinks), offer
// the computer a draw and resign.
#include <X11/keysym.h>

#include <filesystem>
#include <fstream>

#include "board_fixture.h"
#include "child_processes.h"
#include "dialog_keys.h"
#include "key_script.h"

using namespace game;
using namespace game_test;

namespace {

const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The order is part of the test: menu_entry takes an index into this list and uses it both as the
// text and as the menu position, so 0 takes back, 1 offers a draw and 2 resigns. The first test
// compares the whole list with the menu.
const std::vector<std::string> ENTRIES = {
    "Take back my last move.", "Offer a draw.",     "Resign.", "Save the game.", "Export the move list.",
    "Export the game as PGN.", "Review this game.", "Help.",   "Leave the game."};

struct GameMenu : BoardScreen {
  bool heard(const std::string& text) const {
    for (const std::string& s : said())
      if (s == text) return true;
    return false;
  }
  // Gives a condition to be asked later, not an answer: KeyScript asks it at its timer ticks until
  // it holds. Focus alone is not enough, since the next Escape must not go out while a menu is
  // still open.
  std::function<bool()> on_board() {
    return [this] { return board_has_focus(win) && !open_dialog<gamemenudialog>(); };
  }
  // Escape on the board, then Return on the menu's entry `item`.
  void menu_entry(KeyScript& keys, int item, std::function<bool()> ready) {
    // Both calls only queue steps; no key is pressed before keys.run().
    keys.then("Escape", main_window(), std::move(ready), XK_Escape);
    answer_by_keys<gamemenudialog>(keys, ENTRIES[item], item);
  }
  // The computer's answer, taken at the timer's ticks.
  bool computer_answers(std::size_t moves) {
    // The condition does the work itself: each time it is asked it hands check_ai one tick,
    // skipped while the board or its timer is not there. `moves` counts both sides, so after e2e4
    // and the reply it is 2.
    return pump_events_until([&] {
      if (board_shown(win) && win->timer != nullptr) {
        wxTimerEvent tick(*win->timer);
        win->check_ai(tick);
      }
      return g.move_stack.size() == moves;
    });
  }
};

}  // namespace

TEST_F(GameMenu, EscapeOpensItWithItsEntriesAndEscapeClosesIt) {
  open(START);
  std::vector<std::string> shown;
  std::string heading;
  KeyScript keys;
  keys.then("Escape on the board", main_window(), on_board(), XK_Escape);
  keys.then(
      "Escape on the menu", [] { return open_dialog<gamemenudialog>(); },
      [&] {
        // The menu exists only during this step, so its entries and heading are copied here,
        // before the Escape that closes it. Returning false makes the script ask again at the next
        // tick, until the list has the focus.
        gamemenudialog* menu = open_dialog<gamemenudialog>();
        if (!menu || wxWindow::FindFocus() != menu->bmenu) return false;
        shown = items_of(menu->bmenu);
        heading = menu->bmenu->ColumnHeading().utf8_string();
        return true;
      },
      XK_Escape);
  // A step without a key needs no window: run() skips the focus handling and only waits for the
  // condition.
  keys.then("back on the board", nullptr, on_board());
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_EQ(shown, ENTRIES);
  EXPECT_EQ(heading, "Game menu.");
  EXPECT_EQ(g.board.fen(), START);
}

TEST_F(GameMenu, TakingBackFromTheMenuThenByCtrlZ) {
  open(START);
  enter_move(*g.board.parse_uci("e2e4"), 0);
  ASSERT_TRUE(computer_answers(2));
  forget();
  KeyScript keys;
  menu_entry(keys, 0, on_board());
  // One takeback removes the computer's reply and the player's move together: the stack goes from
  // 2 entries to none.
  keys.then("taken back", nullptr, [this] { return g.move_stack.empty(); });
  keys.then("Ctrl+Z", main_window(), on_board(), XK_z, {XK_Control_L});
  keys.then("nothing more", nullptr, [this] { return heard("There is no move to take back."); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_EQ(said(), (std::vector<std::string>{"Your move pawn at e2 to e4 has been taken back.",
                                              "There is no move to take back."}));
  EXPECT_EQ(g.board.fen(), START);
  // The game's list of spoken moves and the board's own history are separate, and both have to be
  // empty again.
  EXPECT_TRUE(g.board.move_stack().empty());
  EXPECT_TRUE(grid_agrees());
  // The game goes on from there.
  enter_move(*g.board.parse_uci("d2d4"), 0);
  ASSERT_TRUE(computer_answers(2));
  EXPECT_EQ(g.move_stack.front(), "white pawn from d2 to d4");
}

// An engine that never answers: the takeback while it thinks ends that
// search (its process) and the player is to move again.
TEST_F(GameMenu, CtrlZWhileTheComputerThinks) {
  // The process id keeps test runs that go on side by side from sharing the script.
  const std::filesystem::path program =
      std::filesystem::temp_directory_path() / ("velkaro-silent-engine-" + std::to_string(::getpid()));
  // The unnamed stream closes at the end of the statement, so the script is complete before it is
  // started. With exec the interpreter takes the shell's place, which leaves one process to count
  // and to end.
  std::ofstream(program) << "#!/bin/sh\nexec '" VELKARO_PYTHON "' '" FAKE_ENGINE "' silent_on_go\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  g.chessengine = {"silent", "not set", 3, program.string()};
  open(START);
  const std::vector<int> first = child_processes();
  ASSERT_EQ(first.size(), 1u);
  enter_move(*g.board.parse_uci("e2e4"), 0);
  forget();
  KeyScript keys;
  keys.then("Ctrl+Z", main_window(), on_board(), XK_z, {XK_Control_L});
  // Here the stack holds the player's move alone, so the takeback removes one entry, not two.
  keys.then("taken back", nullptr, [this] { return g.move_stack.empty(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_EQ(said(), std::vector<std::string>{"Your move pawn at e2 to e4 has been taken back."});
  EXPECT_EQ(g.board.fen(), START);
  EXPECT_TRUE(grid_agrees());
  // One child before and one after, but with another id. The count may differ for a moment while
  // one ends and the other starts, hence the polling.
  EXPECT_TRUE(pump_events_until([&] {
    const std::vector<int> now = child_processes();
    return now.size() == 1 && now != first;
  })) << "the thinking engine was ended and another started";
  EXPECT_TRUE(board_shown(win));
  win->end_game();
  pump_events();
  std::filesystem::remove(program);
}

TEST_F(GameMenu, ResigningAsksFirstThenEndsTheGame) {
  open(START);
  boxes.answers["Do you really want to resign?"] = wxID_NO;
  boxes.shown.clear();
  forget();
  KeyScript keys;
  menu_entry(keys, 2, on_board());
  // on_board() builds the condition and the second pair of brackets asks it. The step waits until
  // the question has been answered and the board has the focus again.
  keys.then("asked", nullptr, [this] { return boxes.shown.size() == 1 && on_board()(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"Do you really want to resign?"});
  EXPECT_TRUE(said().empty()) << "No: the game goes on";

  boxes.answers.clear();  // Yes
  KeyScript again;
  menu_entry(again, 2, on_board());
  again.then("the main menu", nullptr, [this] { return menu_ready(); });
  ASSERT_TRUE(again.run()) << "stuck at: " << again.stuck();
  EXPECT_TRUE(heard("You resigned. You lose!"));
  EXPECT_EQ(cues(), std::vector<std::string>{"lose.ogg"});
}

TEST_F(GameMenu, TheComputerDeclinesADrawEarlyAndTakesItInALevelEnding) {
  open(START);
  forget();
  KeyScript keys;
  menu_entry(keys, 1, on_board());
  keys.then("declined", nullptr, [this] { return heard("The computer declines the draw."); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_TRUE(board_shown(win));

  // Two pawns a side at move 40, against the full board at move 1 that was declined above.
  open("4k3/pp6/8/8/8/8/PP6/4K3 w - - 0 40");
  forget();
  KeyScript level;
  menu_entry(level, 1, on_board());
  level.then("the main menu", nullptr, [this] { return menu_ready(); });
  ASSERT_TRUE(level.run()) << "stuck at: " << level.stuck();
  EXPECT_TRUE(heard("The game is a draw by agreement."));
  // Holds only because forget() came between the two games: the first one did say this sentence.
  EXPECT_FALSE(heard("The computer declines the draw."));
}
