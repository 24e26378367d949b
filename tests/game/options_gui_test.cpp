// The options screen and the options on the board, by real key presses: an
// option changed from the main menu, kept in the settings file and heard on
// the next move; the arrow keys from black's side; P and Shift+P.
#include <X11/keysym.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "board_fixture.h"
#include "dialog_keys.h"
#include "game/board/announcements.h"
#include "game/shell/dialogs.h"
#include "game/shell/options.h"
#include "key_script.h"

using namespace game;
using namespace game_test;

namespace {

const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Adds to the board fixture the two conditions that the scripts and checks below share: where the
// focus is in the options list, and whether a text has been spoken.
struct Options : BoardScreen {
  // The order matters, because a script asks this while screens change: `alive` and `win->menu`
  // are tested before the menu is used. The heading tells this list from the main menu, and the
  // focus test keeps it false while a choice dialog has the keyboard.
  bool options_at(int row) const {
    return alive && win->menu && win->menu->ColumnHeading() == "Options." && win->menu->FocusedItem() == row &&
           wxWindow::FindFocus() == win->menu;
  }
  // Compares whole utterances, so "pawn e4" is not found inside a longer sentence. The local copy
  // keeps both iterators in the same vector.
  bool said_somewhere(const std::string& text) const {
    const std::vector<std::string> all = said();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
};

}  // namespace

TEST_F(Options, AChoiceMadeByKeysIsKeptAndHeardOnTheNextMove) {
  KeyScript keys;
  keys.then("the main menu", main_window(), [this] { return menu_ready(); });
  // Each step waits for its condition and then sends its key, so Down is pressed on items 0, 1, 2
  // and 3 and leaves the focus on item 4. `i` is captured by value because the conditions run in
  // `keys.run()`, after this loop has ended.
  for (int i = 0; i < 4; ++i)
    keys.then(
        "Down in the main menu", main_window(),
        [this, i] { return win->menu && win->menu->FocusedItem() == i && wxWindow::FindFocus() == win->menu; },
        XK_Down);
  // Checks the focused item's text, not its index: if the main menu's order changes, the script
  // stops here instead of opening another screen.
  keys.then(
      "Return on Options.", main_window(),
      [this] { return win->menu && win->menu->ItemText(win->menu->FocusedItem()) == "Options."; }, XK_Return);
  keys.then(
      "Return on the move style", main_window(),
      [this] { return options_at(0) && win->menu->ItemText(0) == "How moves are spoken: the game's own sentences"; },
      XK_Return);
  answer_by_keys<optiondialog>(keys, "short algebraic", 1);
  // Row 0 had the focus before the dialog too, so only the new text shows that the choice was
  // taken before Escape is sent.
  keys.then(
      "Escape in the options", main_window(),
      [this] { return options_at(0) && win->menu->ItemText(0) == "How moves are spoken: short algebraic, read out"; },
      XK_Escape);
  keys.then("back in the main menu", main_window(), [this] { return menu_ready(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  // The choice has to arrive in two places: the options in memory and the settings file, which
  // holds the key "short_algebraic" and not the wording shown in the row.
  EXPECT_EQ(g.options.move_style, MoveStyle::ShortAlgebraic);
  std::ifstream file(config / "Brimholt Chess.dat");
  ASSERT_TRUE(file);
  EXPECT_EQ(nlohmann::json::parse(file)["options"]["move_style"], "short_algebraic");

  // The next move, walked and entered by keys, is heard in short algebraic.
  open(START);
  // Drops what the menus said, so that the speech checks below concern this move alone.
  forget();
  KeyScript move;
  // Builds the condition for one square. The closure keeps only the pointer, which is still good
  // when the script runs because the squares are string literals.
  auto at = [this](const char* square) { return [this, square] { return board_has_focus(win) && cursor_at(square); }; };
  // With the arrow keys at their default, Down leads from e1 to e2, toward the higher ranks. The
  // first Return takes the pawn on e2 and the second puts it on e4.
  move.then("Right to b1", main_window(), at("a1"), XK_Right)
      .then("Right to c1", main_window(), at("b1"), XK_Right)
      .then("Right to d1", main_window(), at("c1"), XK_Right)
      .then("Right to e1", main_window(), at("d1"), XK_Right)
      .then("Down to e2", main_window(), at("e1"), XK_Down)
      .then("Return on e2", main_window(), at("e2"), XK_Return)
      .then("Down to e3", main_window(), at("e2"), XK_Down)
      .then("Down to e4", main_window(), at("e3"), XK_Down)
      .then("Return on e4", main_window(), at("e4"), XK_Return)
      .then("the move heard", nullptr, [this] { return said_somewhere("pawn e4"); });
  ASSERT_TRUE(move.run()) << "stuck at: " << move.stuck();
  // The chosen style replaces the game's own sentence; it is not spoken in addition to it.
  EXPECT_FALSE(said_somewhere("pawn at e2 to e4."));
}

TEST_F(Options, EscapeInTheChoiceLeavesTheOptionAsItWas) {
  g.options.square_letters = SquareLetters::Tournament;
  win->changescreen(&Mywin::options_screen);
  KeyScript keys;
  // The choice opens on item 2, the current tournament names. Up moves to item 1, so Escape is
  // pressed while a different value has the focus. The dialog is passed as a function because it
  // does not exist yet when the script is put together.
  keys.then(
          "Down to the letters", main_window(), [this] { return options_at(0); }, XK_Down)
      .then(
          "Return on the letters", main_window(), [this] { return options_at(1); }, XK_Return)
      .then(
          "Down in the choice", [] { return open_dialog<optiondialog>(); },
          [] { return open_dialog<optiondialog>() && open_dialog<optiondialog>()->bmenu->FocusedItem() == 2; }, XK_Up)
      .then(
          "Escape in the choice", [] { return open_dialog<optiondialog>(); },
          [] { return open_dialog<optiondialog>() && open_dialog<optiondialog>()->bmenu->FocusedItem() == 1; },
          XK_Escape)
      .then("the options again", main_window(), [this] { return options_at(1) && !open_dialog<optiondialog>(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_EQ(g.options.square_letters, SquareLetters::Tournament);
  EXPECT_EQ(win->menu->ItemText(1), "How square letters are spoken: tournament names (Anna, Bella, Cesar)");
}

TEST_F(Options, ArrowKeysFromEachPlayersSide) {
  g.options.arrow_keys = ArrowKeys::FromPlayersSide;
  g.options.cursor_speech = CursorSpeech::Interrupting;
  g.options.square_letters = SquareLetters::Phonetic;
  // One key press and the square the cursor should be on after it.
  struct Step {
    unsigned long key;
    const char* to;  // empty: the edge taps
  };
  // The player's side, the corner where the cursor starts, and the keys pressed from there.
  struct Case {
    bool white;
    const char* start;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      // Black looks from rank 8: Up toward rank 1, Left toward the h-file.
      {false, "a8", {{XK_Down, ""}, {XK_Right, ""}, {XK_Up, "a7"}, {XK_Left, "b7"}, {XK_Right, "a7"}, {XK_Down, "a8"}}},
      {true, "a1", {{XK_Down, ""}, {XK_Left, ""}, {XK_Up, "a2"}, {XK_Right, "b2"}, {XK_Left, "a2"}, {XK_Down, "a1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    open(START, "standard", c.white);
    // When the player is black the computer moves first. Waiting for the player's turn keeps that
    // move's sounds and speech out of what is counted below; for white the condition already
    // holds.
    ASSERT_TRUE(pump_events_until([] { return g.board.side_to_move() == g.player_colour(); }));
    win->set_cursor(chess::file_of(chess::parse_square(c.start)), chess::rank_of(chess::parse_square(c.start)));
    // Lets the events of placing the cursor run before they are forgotten, so the tap count really
    // starts at 0.
    pump_events();
    forget();
    KeyScript keys;
    std::string here = c.start;
    std::size_t taps = 0;
    // `here` and `taps` follow the expected state while the script is built, and each step
    // captures their values at that point. A key's effect is therefore checked by the next step:
    // for white, Down waits on a1 with 0 taps, Left with 1, Up with 2, and the next Right on a2,
    // still with 2.
    for (const Step& step : c.steps) {
      keys.then(
          std::string("key at ") + here, main_window(),
          [this, here, taps] { return board_has_focus(win) && cursor_at(here.c_str()) && cues().size() == taps; },
          step.key);
      if (*step.to)
        here = step.to;
      else
        ++taps;
    }
    // No key is sent here; the step only waits for the effect of the last one.
    keys.then("the last square", main_window(), [this, here] { return cursor_at(here.c_str()); });
    ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
    // Each square cuts off what was said before it, in the chosen letters.
    ASSERT_FALSE(platform->speech->said.empty());
    // Both walks end on the square they started from, so the last utterance names that corner and
    // its rook.
    EXPECT_TRUE(platform->speech->said.back().interrupt);
    EXPECT_EQ(platform->speech->said.back().text, c.white ? "alpha 1: white rook" : "alpha 8: black rook");
  }
}

TEST_F(Options, PReadsTheLastThreeFullMovesAndShiftPTheWholeGame) {
  g.options.move_style = MoveStyle::ShortAlgebraic;
  g.chessengine.depth = 1;
  open(START);
  for (int i = 0; i < 4; ++i) {
    // The list is fetched anew each round because the position has changed. Which move comes first
    // does not matter, as the expected text is built from the records.
    const chess::MoveList moves = g.board.legal_moves();
    enter_move(moves[0], 3);
    ASSERT_TRUE(pump_events_until([] { return g.board.side_to_move() == chess::WHITE; }));
  }
  // Four rounds of a move and its reply give 8 records, two for each full move.
  ASSERT_EQ(g.move_records.size(), 8u);
  forget();
  KeyScript keys;
  // Shift+P waits until the first reading has been spoken, which fixes the order: `said()[0]`
  // belongs to P and `said()[1]` to Shift+P.
  keys.then(
          "P", main_window(), [this] { return board_has_focus(win); }, XK_p)
      .then("Shift+P", main_window(), [this] { return platform->speech->said.size() == 1; }, XK_P, {XK_Shift_L})
      .then("both heard", nullptr, [this] { return platform->speech->said.size() == 2; });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  const std::string last = said()[0], whole = said()[1];
  // Leaving out the first 2 of 8 records leaves moves 2 to 4. The text still begins with "Move 2",
  // so the numbering does not depend on a record's place in the span.
  EXPECT_EQ(last, history_text(std::span(g.move_records).subspan(2), 0, g.options));
  EXPECT_EQ(last.rfind("Move 2: white ", 0), 0u) << last;
  EXPECT_EQ(whole, history_text(g.move_records, 0, g.options));
  EXPECT_EQ(whole.rfind("Move 1: white ", 0), 0u) << whole;
  EXPECT_NE(whole.find("Move 4: white "), std::string::npos) << whole;
}

namespace {

// A key in the open choice dialog once `item` has the focus there.
void in_choice(KeyScript& keys, const std::string& what, int item, unsigned long key) {
  keys.then(
      what, [] { return open_dialog<optiondialog>(); },
      [item] {
        // Looked up again at each check, since the dialog may not be open yet; the null test has
        // to come before its list is used.
        optiondialog* dialog = open_dialog<optiondialog>();
        return dialog && wxWindow::FindFocus() == dialog->bmenu && dialog->bmenu->FocusedItem() == item;
      },
      key);
}

}  // namespace

TEST_F(Options, SpeechRateAndVoiceAreUsedAtOnceAndSampled) {
  // Two entries share the name "capture", yet the choice has one item for them: the default voice
  // is item 0, "capture" 1 and "other voice" 2.
  platform->speech->voices = {
      false, {{"capture", "en", "MALE1"}, {"capture", "en-US", "MALE1"}, {"other voice", "en", "FEMALE1"}}, ""};
  // After the choice options and the player's name.
  const int rate_row = int(choice_options().size()) + 1, voice_row = rate_row + 1;
  win->changescreen(&Mywin::options_screen);
  KeyScript keys;
  keys.then(
          "End in the options", main_window(), [this] { return options_at(0); }, XK_End)
      .then(
          "Up to the rate", main_window(), [this, voice_row] { return options_at(voice_row); }, XK_Up)
      .then(
          "Return on the rate", main_window(),
          [this, rate_row] { return options_at(rate_row) && win->menu->ItemText(rate_row) == "Speech rate: normal"; },
          XK_Return);
  in_choice(keys, "Down from normal", 2, XK_Down);
  in_choice(keys, "Return on faster", 3, XK_Return);
  keys.then(
          "Down to the voice", main_window(),
          [this, rate_row] { return options_at(rate_row) && win->menu->ItemText(rate_row) == "Speech rate: faster"; },
          XK_Down)
      .then(
          "Return on the voice", main_window(),
          [this, voice_row] {
            return options_at(voice_row) && win->menu->ItemText(voice_row) == "Voice: The default voice";
          },
          XK_Return);
  in_choice(keys, "Down from the default voice", 0, XK_Down);
  in_choice(keys, "Down from capture", 1, XK_Down);
  in_choice(keys, "Return on other voice", 2, XK_Return);
  keys.then("the voice shown", main_window(), [this, voice_row] {
    return options_at(voice_row) && win->menu->ItemText(voice_row) == "Voice: other voice";
  });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();

  EXPECT_EQ(g.options.speech_rate, 30);
  EXPECT_EQ(g.options.voice, "other voice");
  // Each choice sends the rate and the voice together, so the second entry repeats 30. Passing
  // over "capture" with Down sends nothing; only Return does.
  EXPECT_EQ(platform->speech->settings, (std::vector<SpeechSettings>{{30, ""}, {30, "other voice"}}));
  const Utterance sample{"This is how the game speaks.", true};
  EXPECT_EQ(std::count(platform->speech->said.begin(), platform->speech->said.end(), sample), 2);
  std::ifstream file(config / "Brimholt Chess.dat");
  ASSERT_TRUE(file);
  const nlohmann::json written = nlohmann::json::parse(file);
  EXPECT_EQ(written["options"]["speech_rate"], 30);
  EXPECT_EQ(written["options"]["voice"], "other voice");
}

// While a screen reader speaks for the game, its rate is its own: the row
// says so, and Return on it changes nothing and says no sample.
TEST_F(Options, TheScreenReadersOwnRateIsLeftAlone) {
  platform->speech->voices = {true, {}, ""};
  // A value other than normal, so that a reset would show as well as a change.
  g.options.speech_rate = 60;
  const int rate_row = int(choice_options().size()) + 1;  // after the choice options and the name
  win->changescreen(&Mywin::options_screen);
  KeyScript keys;
  keys.then(
          "End in the options", main_window(), [this] { return options_at(0); }, XK_End)
      .then(
          "Up to the rate", main_window(), [this, rate_row] { return options_at(rate_row + 1); }, XK_Up)
      .then(
          "Return on the rate", main_window(),
          [this, rate_row] {
            return options_at(rate_row) && win->menu->ItemText(rate_row) == "Speech rate: The screen reader's own";
          },
          XK_Return);
  in_choice(keys, "Return on its one value", 0, XK_Return);
  // The same row had the focus before the dialog opened, so the step also requires that no dialog
  // is left.
  keys.then("the options again", main_window(),
            [this, rate_row] { return options_at(rate_row) && !open_dialog<optiondialog>(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_EQ(g.options.speech_rate, 60);
  // Neither opening the options screen nor pressing Return on the single value may send settings
  // to the speech.
  EXPECT_TRUE(platform->speech->settings.empty());
  EXPECT_FALSE(said_somewhere("This is how the game speaks."));
}
