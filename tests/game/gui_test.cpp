// The window, main menu and dialogs, driven through their real handlers.
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "game/game.h"
#include "game/shell/dialogs.h"
#include "game/shell/state.h"
#include "gui_testing.h"
#include "game/shell/settings_file.h"
#include "window_fixture.h"

using namespace game;
using namespace game_test;
namespace fs = std::filesystem;

namespace {

TEST_F(Window, OpensOnTheMainMenu) {
  EXPECT_EQ(win->GetTitle(), "Velkaro. By Brimholt.");
  EXPECT_EQ(win->GetName(), "Chess.");
  expect_menu_ready();
}

TEST_F(Window, OfflineGameAsksColourThenVariant) {
  // The index in this table is also the item picked in the variant dialog, so the order has to
  // match the dialog's. Chess 960 shares the Standard variant and is told apart by is_chess960()
  // alone.
  const std::pair<const char*, chess::Variant> variants[] = {
      {"standard", chess::Variant::Standard},
      {"960", chess::Variant::Standard},
      {"suicide", chess::Variant::Suicide},
      {"atomic", chess::Variant::Atomic},
      {"kinghill", chess::Variant::KingOfTheHill},
      {"racingking", chess::Variant::RacingKings},
      {"horde", chess::Variant::Horde},
      {"Three-check", chess::Variant::ThreeCheck},
      {"crazyhouse", chess::Variant::Crazyhouse},
  };
  // Each Chess 960 game draws its own start position when it is set up:
  // the first gets number 0, the second 959 (both ends of the range).
  std::vector<int> draws = {0, 959};
  std::vector<std::pair<int, int>> asked;
  // Notes the range of every draw and hands out the prepared numbers in turn. The check after the
  // loops then shows that only the two Chess 960 games drew, each from 0 to 959.
  set_random_source([&](int lo, int hi) {
    asked.emplace_back(lo, hi);
    const int n = draws.front();
    draws.erase(draws.begin());
    return n;
  });
  std::vector<std::string> chess960_setups;
  MessageBoxAnswers boxes;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 9; ++i) {
      SCOPED_TRACE(variants[i].first);
      // Leftovers of an earlier game are put in before every start, so the checks for empty fields
      // below can only pass if starting a game resets them.
      g.move_stack = {"white pawn from e2 to e4"};
      g.source = Source{12, 4, 1};
      g.pieces = {chess::make_piece(chess::BLACK, chess::KNIGHT)};
      g.aipieces = {chess::make_piece(chess::WHITE, chess::PAWN)};
      g.droppedpiece = 1;
      g.lastmove = {12, 28};
      // Nine variants in two rounds give each variant both colours: item 0 is black (0) in round 0
      // and white (1) in round 1.
      const int colour = (i + round) % 2;  // black, then white
      auto e = activation("Offline Game.");
      // The dialogs must come in this order; a missing one or one too many fails the test. Pick
      // also checks that each opens on item 0.
      wxTEST_DIALOG(win->am(e), Pick<ccolor>(colour).Describe("colour"), Pick<modedialog>(i).Describe("variant"),
                    Pick<timecontroldialog>(0).Describe("time control"));
      EXPECT_EQ(g.mode, "offline");
      EXPECT_EQ(g.wantturn, colour == 1);
      EXPECT_FALSE(g.source);
      EXPECT_TRUE(g.move_stack.empty());
      EXPECT_TRUE(g.pieces.empty());  // nothing to drop from an earlier game
      EXPECT_TRUE(g.aipieces.empty());
      EXPECT_EQ(g.droppedpiece, 0);                       // no drop made yet this turn
      EXPECT_EQ(g.lastmove, (std::array<int, 2>{0, 0}));  // the computer has yet to move
      EXPECT_EQ(g.gamemode, variants[i].first);
      EXPECT_EQ(g.board.variant(), variants[i].second);
      EXPECT_EQ(g.board.is_chess960(), i == 1);
      EXPECT_TRUE(g.board.move_stack().empty());
      if (i == 1) chess960_setups.push_back(g.board.fen());
      // The board screen comes once the handler has returned, and tells the
      // player their colour; going back brings the menu as it was.
      boxes.shown.clear();
      pump_events();
      EXPECT_TRUE(board_shown(win));
      // Comparing the whole list also shows that no other message box came up.
      EXPECT_EQ(boxes.shown, std::vector<std::string>{colour == 1 ? "You are white. Your move."
                                                                  : "You are black. White moves first."});
      wxCommandEvent quit;
      win->back(quit);
      pump_events_until([this] { return menu_ready(); });
      expect_menu_ready();
    }
  }
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 959}, {0, 959}}));
  EXPECT_EQ(chess960_setups,
            (std::vector<std::string>{chess::Board::chess960(0).fen(), chess::Board::chess960(959).fen()}));
}

// A screen is replaced only once the handler that asked for it has
// returned: the handler's own control (and its panel) lives on until then.
TEST_F(Window, ScreensChangeAfterTheHandlerHasReturned) {
  // The control is looked up by a function because it does not exist when the table is made: the
  // grid of the second row is built only after the first row has fired.
  struct Trigger {
    const char* what;
    std::function<wxWindow*(Mywin*)> control;  // whose event changes the screen
    std::function<void(wxWindow*)> fire;       // the event, dispatched as the toolkit does
    std::function<bool(Mywin*)> next_shown;
  };
  // The order matters: the first row leaves the window on the board, where the second one starts.
  const Trigger triggers[] = {
      {"Offline Game. in the main menu", [](Mywin* w) -> wxWindow* { return w->menu; },
       [](wxWindow* menu) {
         // Sent through the menu's own handler, so that the menu is still in the middle of its
         // event when the screen change is asked for.
         wxCommandEvent e(EVT_LISTVIEW_ACTIVATED, menu->GetId());
         e.SetEventObject(menu);
         e.SetInt(0);
         e.SetString("Offline Game.");
         wxTEST_DIALOG(menu->GetEventHandler()->SafelyProcessEvent(e), Pick<ccolor>(0), Pick<modedialog>(0),
                       Pick<timecontroldialog>(0));
       },
       [](Mywin* w) { return board_shown(w); }},
      {"Q on the board", [](Mywin* w) -> wxWindow* { return w->grid; },
       [](wxWindow* grid) {
         wxCommandEvent quit;
         static_cast<Mywin*>(wxGetTopLevelParent(grid))->back(quit);
       },
       [](Mywin* w) { return w->menu != nullptr && w->grid == nullptr; }},
  };
  MessageBoxAnswers boxes;
  for (const Trigger& trigger : triggers) {
    SCOPED_TRACE(trigger.what);
    wxWindow* control = trigger.control(win);
    ASSERT_NE(control, nullptr);
    // A wxWeakRef turns null when its window is destroyed, so the old control and panel can be
    // asked about later without touching freed memory.
    wxWeakRef<wxWindow> old_control(control), old_panel(win->panel);
    trigger.fire(control);
    EXPECT_TRUE(old_control && old_panel) << "destroyed inside its own event";
    pump_events();
    EXPECT_FALSE(old_control || old_panel) << "the old screen stays";
    EXPECT_TRUE(trigger.next_shown(win));
    // The old panel has to be gone from the frame, not just hidden behind the new one.
    EXPECT_EQ(win->GetChildren().size(), 1u);  // one screen's panel
  }
  // Two requests before the change happens: the latest wins, and only one
  // screen is built.
  win->changescreen(&Mywin::board);
  // No events are pumped between the two requests, so the first is still waiting when the second
  // comes.
  win->changescreen(&Mywin::mainmenu);
  // The loop ended on the main menu, so this is a menu panel too. It must still go: asking for the
  // screen already shown builds it anew.
  wxWeakRef<wxWindow> menu_panel(win->panel);
  pump_events();
  EXPECT_FALSE(menu_panel);
  ASSERT_EQ(win->GetChildren().size(), 1u);
  EXPECT_EQ(win->grid, nullptr);
  ASSERT_TRUE(pump_events_until([this] { return menu_ready(); }));
}

TEST_F(Window, EscapeInAChoiceDialogGivesTheFocusedItem) {
  // ShowModal blocks until the dialog ends, so the key is queued beforehand and runs inside the
  // dialog's own event loop. `before` is copied into the queued call, which outlives this one.
  auto press_escape_after = [](wxDialog* dialog, std::function<void()> before) {
    wxTheApp->CallAfter([dialog, before] {
      before();
      wxKeyEvent key(wxEVT_CHAR_HOOK);
      key.m_keyCode = WXK_ESCAPE;
      key.SetEventObject(dialog);
      dialog->GetEventHandler()->ProcessEvent(key);
    });
  };
  auto* mode = new modedialog();
  EXPECT_EQ(mode->bmenu->FocusedItem(), 0);
  EXPECT_EQ(mode->bmenu->SelectedItem(), 0);
  // Escape does not cancel here: it ends the dialog with the item that has the focus, so item 3
  // gives Atomic chess.
  press_escape_after(mode, [mode] { mode->bmenu->FocusItem(3); });
  mode->ShowModal();
  EXPECT_EQ(mode->GetValue(), "Atomic chess.");
  mode->Destroy();

  // Enter on an item (activation) ends the dialog with code 1.
  auto* promote = new piecedialog(true);
  // Item 3 is the queen, and the dialog made with true answers in capitals, hence "Q".
  wxTheApp->CallAfter([promote] {
    promote->bmenu->FocusItem(3);
    wxDataViewEvent enter(wxEVT_DATAVIEW_ITEM_ACTIVATED, promote->bmenu, promote->bmenu->RowToItem(3));
    promote->bmenu->GetEventHandler()->ProcessEvent(enter);
  });
  EXPECT_EQ(promote->ShowModal(), 1);
  EXPECT_EQ(promote->GetValue(), "Q");
  promote->Destroy();

  auto* colour = new ccolor();
  // The focus is left where the dialog opens, on item 0, which is black.
  press_escape_after(colour, [] {});
  colour->ShowModal();
  EXPECT_EQ(colour->GetValue(), 0);  // black when nothing was moved
  colour->Destroy();
}

TEST(Dialogs, ChoicesAndTheirAnswers) {
  // These dialogs are never shown: GetValue reads the focused item, so moving the focus is enough
  // to choose.
  ccolor colour;
  EXPECT_EQ(items_of(colour.bmenu), (std::vector<std::string>{"black", "white", "random"}));
  EXPECT_EQ(colour.bmenu->GetName(), "What colour would you like to be?");
  colour.bmenu->FocusItem(1);
  EXPECT_EQ(colour.GetValue(), 1);
  colour.bmenu->FocusItem(2);
  std::set<int> drawn;
  // On "random" each GetValue call draws again, so the loop asks until both colours have come.
  // With an even draw, 200 calls would miss one with a chance of 2 in 2^200.
  for (int i = 0; i < 200 && drawn.size() < 2; ++i) drawn.insert(colour.GetValue());
  EXPECT_EQ(drawn, (std::set<int>{0, 1}));

  for (bool caps : {true, false}) {
    piecedialog promote(caps);
    EXPECT_EQ(items_of(promote.bmenu), (std::vector<std::string>{"Rook.", "Knight.", "Bishop.", "Queen."}));
    const char* letters[] = {"R", "N", "B", "Q"};
    for (int i = 0; i < 4; ++i) {
      promote.bmenu->FocusItem(i);
      EXPECT_EQ(promote.GetValue(), caps ? wxString(letters[i]) : wxString(letters[i]).Lower());
    }
  }

  using chess::make_piece;
  g.pieces = {make_piece(chess::BLACK, chess::KNIGHT), make_piece(chess::BLACK, chess::QUEEN),
              make_piece(chess::WHITE, chess::ROOK)};
  cpiece drop;
  EXPECT_EQ(drop.bmenu->GetName(), "What piece should be dropped?");
  EXPECT_EQ(items_of(drop.bmenu), (std::vector<std::string>{"knight", "queen", "rook"}));
  drop.bmenu->FocusItem(1);
  // GetValue does more than read: it takes the chosen piece out of g.pieces, leaving two of the
  // three. A second call would not be a plain repeat.
  EXPECT_EQ(drop.GetValue(), make_piece(chess::BLACK, chess::QUEEN));
  EXPECT_EQ(g.pieces, (std::vector<chess::Piece>{make_piece(chess::BLACK, chess::KNIGHT),
                                                 make_piece(chess::WHITE, chess::ROOK)}));
  // g is shared by the tests, so the remaining pieces must not stay behind.
  g.pieces.clear();
}

TEST(Dialogs, TextDialogGivesItsTextOnOkAndOnCancel) {
  // Both buttons keep the typed text; only the code from ShowModal tells OK from Cancel, so a
  // caller has to look at it.
  for (int button : {wxID_OK, wxID_CANCEL}) {
    auto* dialog = new MyDialog(nullptr, "Type your message.", button == wxID_CANCEL);
    EXPECT_EQ(dialog->GetTitle(), "");
    EXPECT_EQ(dialog->input->GetSize().GetWidth(), 400);
    dialog->SetValue("old text");
    // SetValue leaves the whole text selected, so typing replaces it.
    EXPECT_EQ(dialog->input->GetStringSelection(), "old text");
    wxTheApp->CallAfter([dialog, button] {
      dialog->input->SetValue("good luck!");
      // The click goes to the button's own handler and, being a command event, travels up to the
      // dialog from there.
      wxCommandEvent click(wxEVT_BUTTON, button);
      click.SetEventObject(dialog->FindWindow(button));
      dialog->FindWindow(button)->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(dialog->ShowModal(), button);
    EXPECT_EQ(dialog->GetValue(), "good luck!");
    dialog->Destroy();
  }
}

TEST_F(Window, ClosingWritesTheSettingsFile) {
  const fs::path file = config / "Brimholt Chess.dat";
  // Holds an old engine, a key the game does not know and a value for self_voicing that is
  // replaced below. The unnamed stream closes at the end of the statement, so the read that
  // follows sees the whole text.
  std::ofstream(file) << R"({"engine": ["old", "10", 5, "/old"], "extra": true, "options": {"self_voicing": "x"}})";
  // As start-up reads it: what the game does not know is kept.
  g.settings_document = read_settings_file(file).document;
  // Changed after the file was read, so the new values can reach it only if closing takes them
  // from g.
  g.chessengine = {"fairy", "30", 4, "/usr/games/fairy-stockfish"};
  g.options.self_voicing = SelfVoicing::Never;
  win->Close();
  pump_events();
  EXPECT_FALSE(alive);
  std::ifstream in(file);
  nlohmann::json doc = nlohmann::json::parse(in);
  EXPECT_EQ(doc["engine"], nlohmann::json::parse(R"(["fairy", "30", 4, "/usr/games/fairy-stockfish"])"));
  EXPECT_EQ(doc["extra"], true);
  EXPECT_EQ(doc["options"]["self_voicing"], "never");
  // Engine, extra and options: closing added no key of its own and lost none.
  EXPECT_EQ(doc.size(), 3u);
}

TEST_F(Window, ExitWithoutAConfigFolderLeavesNoFileAndAsksNothing) {
  // The folder is never created, so there is nowhere to write settings on the way out.
  const fs::path missing = config / "gone";
  platform.emplace(missing.string());
  g.move_stack = {"white pawn from e2 to e4"};
  auto e = activation("Exit.");
  {
    // A hook with no expected dialogs reports a failure for any that opens. Its block ends right
    // after the handler, so it watches that call alone.
    GtestModalHook no_dialog_may_appear(__FILE__, __LINE__, __func__);
    win->am(e);
  }
  pump_events();
  EXPECT_FALSE(alive);
  // A move was on the stack when Exit was chosen; it is cleared without a question about the
  // running game.
  EXPECT_TRUE(g.move_stack.empty());
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
