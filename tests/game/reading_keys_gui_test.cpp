// The reading keys and the help list pressed as the player presses them:
// real key events on the real board screen, then what was spoken, where the
// cursor is and what the help list shows and does.
#include <X11/keysym.h>

#include <algorithm>

#include "board_fixture.h"
#include "dialog_keys.h"
#include "game/board/board_help.h"
#include "game/shell/dialogs.h"
#include "key_script.h"

using namespace game;
using namespace game_test;

namespace {

// The ordinary starting position, White to move. The help list tests open on it because the text
// of a file and the source of a pickup are easy to check there.
const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// The modifiers to hold while a key goes down. A question mark is sent as XK_slash with this list,
// so the board gets the chord and not a ready-made question mark.
const std::vector<unsigned long> SHIFT = {XK_Shift_L};

// Adds three helpers to the board screen fixture: one puts the cursor on a square without key
// presses, one sends a single key and collects the speech, one builds the expected help lines.
struct ReadingKeys : BoardScreen {
  void put_cursor(const char* square) {
    // The square name is split into file and rank because set_cursor takes them separately. The
    // closing forget() drops whatever was spoken on the way, so a later said() starts empty.
    const chess::Square s = chess::parse_square(square);
    win->set_cursor(chess::file_of(s), chess::rank_of(s));
    pump_events();
    forget();
  }
  // Presses the key on the board and returns what was said once `utterances` have come.
  std::vector<std::string> press(unsigned long keysym, std::vector<unsigned long> held, std::size_t utterances) {
    // said() accumulates, and the second step below counts its entries. Leftovers from an earlier
    // key would satisfy that count before this key had been answered.
    forget();
    KeyScript keys;
    // The key goes out only once the board has the focus. The second step has no window and sends
    // nothing: it just waits until enough has been said.
    keys.then(
            "the key", main_window(), [this] { return board_has_focus(win); }, keysym, std::move(held))
        .then("heard", nullptr, [this, utterances] { return said().size() >= utterances; });
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. After a timeout the caller still gets what was heard, and its comparison shows the
    // difference.
    EXPECT_TRUE(keys.run(std::chrono::seconds(20))) << "stuck at: " << keys.stuck();
    // The wait ends at the expected number of utterances. Pumping once more lets a surplus one
    // that is already on its way join the result, where the caller's exact comparison rejects it.
    pump_events();
    return said();
  }
  // The lines of the help list as the board screen shows it now.
  static std::vector<std::string> help_lines(bool pockets, bool online) {
    // These lines come from the same table as the board's help, so comparing a dialog with them
    // checks the display and not the wording. The tests therefore also look for some lines as
    // literal text.
    std::vector<std::string> out;
    for (const HelpEntry& e : board_help_entries(pockets, online)) out.push_back(help_line(e));
    return out;
  }
};

TEST_F(ReadingKeys, EachReadingKeySpeaksItsText) {
  // This is the position after 4. Ng5 with Black to move. The expected texts speak from Black's
  // side: f7 and h7 are "your" pawns, while e4 is "the white pawn".
  open("r1bqkb1r/pppp1ppp/2n2n2/4p1N1/2B1P3/8/PPPP1PPP/RNBQK2R b KQkq - 5 4", "standard", false, "online");
  put_cursor("f7");
  struct Case {
    const char* what;
    unsigned long keysym;
    std::vector<unsigned long> held;
    std::vector<std::string> said;
  } const cases[] = {
      {"F", XK_f, {}, {"File f: f2 white pawn, f6 black knight, f7 black pawn, f8 black bishop."}},
      {"Shift+F",
       XK_f,
       SHIFT,
       {"Rank 7: a7 black pawn, b7 black pawn, c7 black pawn, d7 black pawn, f7 black pawn, g7 black pawn, h7 black "
        "pawn."}},
      {"X",
       XK_x,
       {},
       {"Diagonal a2 to g8: a2 white pawn, c4 white bishop, f7 black pawn.",
        "Diagonal h5 to e8: f7 black pawn, e8 black king."}},
      {"W",
       XK_w,
       {},
       {"White: king e1; queen d1; rooks a1 and h1; bishops c1 and c4; knights b1 and g5; 8 pawns: a2 to d2, f2 to h2 "
        "and e4."}},
      {"B",
       XK_b,
       {},
       {"Black: king e8; queen d8; rooks a8 and h8; bishops c8 and f8; knights c6 and f6; 8 pawns: e5, a7 to d7 and f7 "
        "to h7."}},
      {"D", XK_d, {}, {"The king defends from e8."}},
      {"Shift+A",
       XK_a,
       SHIFT,
       {"Your pawn on f7 is attacked by the bishop on c4 and the knight on g5, and defended once.",
        "Your pawn on h7 is attacked by the knight on g5 and defended twice."}},
      {"Shift+D", XK_d, SHIFT, {"The white pawn on e4 is attacked by your knight on f6 and defended once."}},
      // The plain letters beside them are still what they were.
      {"A", XK_a, {}, {"The bishop attacks from c4.", "The knight attacks from g5."}},
  };
  // The length of the expected list is also the number of utterances to wait for: X waits for two,
  // one for each diagonal, and W for one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(press(c.keysym, c.held, c.said.size()), c.said);
    // Reading must leave the cursor alone. The next case depends on it too, because the cursor is
    // placed on f7 only once, before the loop.
    EXPECT_TRUE(cursor_at("f7"));
  }
  // g outlives the test, so the online mode chosen in open() is put back for whatever runs next.
  g.mode = "offline";
}

TEST_F(ReadingKeys, CrazyhousePocketsAreRead) {
  open("r1bqkbnr/ppp2ppp/2n5/3p4/4P3/5N2/PPPP1PPP/RNBQKB1R[PPNp] w KQkq - 0 4", "crazyhouse");
  put_cursor("a1");
  // Two utterances are expected, the pieces on the board and then the pocket. Of the pocket [PPNp]
  // only the lower-case p is Black's, hence "a pawn".
  EXPECT_EQ(press(XK_b, {}, 2),
            (std::vector<std::string>{"Black: king e8; queen d8; rooks a8 and h8; bishops c8 and f8; knights c6 and "
                                      "g8; 7 pawns: d5, a7 to c7 and f7 to h7.",
                                      "In hand: a pawn."}));
}

// The help list opens on "?" (Shift+/) and on F1 with every command of the
// screen; Enter on an entry closes it and runs the command on the board.
TEST_F(ReadingKeys, HelpListRunsTheChosenCommand) {
  open(START);
  put_cursor("e4");
  const std::vector<std::string> lines = help_lines(false, false);
  // The row is looked up by its text, so the test survives a reordering of the commands. A missing
  // line gives lines.size(), which the assertion below catches before the number is used as a row.
  const int file_entry = int(std::find(lines.begin(), lines.end(), "F: Read the file.") - lines.begin());
  ASSERT_LT(file_entry, int(lines.size()));
  std::vector<std::string> shown;
  std::string heading;
  KeyScript keys;
  keys.then(
          "Shift+/", main_window(), [this] { return board_has_focus(win); }, XK_slash, SHIFT)
      .then("the list is open", nullptr, [&] {
        helpdialog* dialog = open_dialog<helpdialog>();
        if (dialog == nullptr) return false;
        // Copied while the dialog is open, because it is closed again before run() returns. Until
        // the dialog exists the condition answers false and is tried again.
        shown = items_of(dialog->bmenu);
        heading = dialog->bmenu->ColumnHeading().utf8_string();
        return true;
      });
  answer_by_keys<helpdialog>(keys, "help", file_entry);
  // Both conditions matter: the command has spoken, and the focus has returned from the closed
  // list to the board.
  keys.then("the file is read", nullptr, [this] { return !said().empty() && board_has_focus(win); });
  forget();
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  pump_events();
  EXPECT_EQ(shown, lines);
  EXPECT_EQ(heading, "Commands of this screen.");
  EXPECT_EQ(open_dialog<helpdialog>(), nullptr);
  // Only the last utterance is compared, as opening and walking the list may speak too. The cursor
  // is on e4, so the e-file is the one read.
  EXPECT_EQ(said().back(), "File e: e1 white king, e2 white pawn, e7 black pawn, e8 black king.");
  EXPECT_TRUE(cursor_at("e4"));
  EXPECT_TRUE(std::find(shown.begin(), shown.end(), "Question mark, F1: List the commands of this screen.") !=
              shown.end());
  EXPECT_TRUE(std::find(shown.begin(), shown.end(), "Enter: Pick up a piece, or put it down here.") != shown.end());

  // Enter's own entry picks up the piece under the cursor.
  put_cursor("e2");
  const int enter_entry =
      int(std::find(lines.begin(), lines.end(), "Enter: Pick up a piece, or put it down here.") - lines.begin());
  KeyScript enter;
  enter.then(
      "F1", main_window(), [this] { return board_has_focus(win); }, XK_F1);
  answer_by_keys<helpdialog>(enter, "help", enter_entry);
  // A pickup shows in g.source, which gains a value; the square it holds is checked once the
  // script has ended.
  enter.then("picked up", nullptr, [] { return g.source.has_value(); });
  ASSERT_TRUE(enter.run()) << "stuck at: " << enter.stuck();
  EXPECT_EQ(g.source->square, chess::parse_square("e2"));
}

TEST_F(ReadingKeys, EscapeClosesTheHelpListAndRunsNothing) {
  open(START);
  put_cursor("c3");
  // The elements of a braced list must share one type. That is why the F1 entry spells out an
  // empty vector instead of {}, matching the type deduced from SHIFT.
  for (const auto& [what, keysym, held] :
       {std::tuple{"F1", XK_F1, std::vector<unsigned long>{}}, std::tuple{"Shift+/", XK_slash, SHIFT}}) {
    SCOPED_TRACE(what);
    forget();
    KeyScript keys;
    keys.then(
            what, main_window(), [this] { return board_has_focus(win); }, keysym, held)
        .then(
            "Escape in the list", [] { return open_dialog<helpdialog>(); },
            [] {
              helpdialog* dialog = open_dialog<helpdialog>();
              // Escape is held back until the list has the focus and its first row is current.
              // That makes Up the command that would run if Escape were mistaken for Enter.
              return dialog && wxWindow::FindFocus() == dialog->bmenu && dialog->bmenu->FocusedItem() == 0;
            },
            XK_Escape)
        .then("back on the board", nullptr,
              [this] { return open_dialog<helpdialog>() == nullptr && board_has_focus(win); });
    ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
    pump_events();
    EXPECT_TRUE(cursor_at("c3"));
    // Entry 0 is Up: had it run, the cursor would be on c2.
    EXPECT_FALSE(g.source.has_value());
  }
}

// The help list shows the drop key in crazyhouse only, the chat key online only.
TEST_F(ReadingKeys, HelpListHasTheKeysOfItsScreen) {
  struct Case {
    const char* tag;
    const char* fen;
    const char* mode;
    bool pockets, online;
  } const cases[] = {
      {"standard", START, "offline", false, false},
      {"crazyhouse", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1", "offline", true, false},
      {"standard", START, "online", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.mode);
    open(c.fen, c.tag, true, c.mode);
    std::vector<std::string> shown;
    KeyScript keys;
    keys.then(
            "F1", main_window(), [this] { return board_has_focus(win); }, XK_F1)
        .then(
            "Escape", [] { return open_dialog<helpdialog>(); },
            [&] {
              helpdialog* dialog = open_dialog<helpdialog>();
              if (dialog == nullptr || wxWindow::FindFocus() != dialog->bmenu) return false;
              // This condition both waits and records: the rows are copied just before it lets
              // Escape be sent, while the dialog still exists.
              shown = items_of(dialog->bmenu);
              return true;
            },
            XK_Escape)
        .then("closed", nullptr, [] { return open_dialog<helpdialog>() == nullptr; });
    ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
    EXPECT_EQ(shown, help_lines(c.pockets, c.online));
    const auto has = [&](const char* line) { return std::find(shown.begin(), shown.end(), line) != shown.end(); };
    // The comparison above takes both sides from one table and cannot notice a key listed for the
    // wrong screen. These two checks tie the literal lines to the flags of the case.
    EXPECT_EQ(has("Ctrl+D: Drop a captured piece here."), c.pockets);
    EXPECT_EQ(has("Ctrl+C: Chat with your friend."), c.online);
  }
  // The last case leaves the shared mode online, so it is reset here.
  g.mode = "offline";
}

}  // namespace
