// The window, main menu and dialogs, driven through their real handlers.
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "game/game.h"
#include "game/shell/dialogs.h"
#include "game/shell/recording.h"
#include "game/shell/state.h"
#include "gui_testing.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> MENU = {"Offline Game.", "Online Game.", "Load Game.", "Chess Engine.", "Exit."};

std::vector<std::string> items_of(const ListView* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->ItemCount(); ++i) out.push_back(list->ItemText(i).utf8_string());
  return out;
}

struct Window : testing::Test {
  Mywin* win = nullptr;
  fs::path config;
  wxWeakRef<Mywin> alive;

  void SetUp() override {
    config = fs::temp_directory_path() / ("velkaro-gui-" + std::to_string(::getpid()));
    fs::remove_all(config);
    fs::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    set_speech_output(std::make_unique<RecordingSpeech>());
    set_audio_output(std::make_unique<RecordingAudio>());
    g.chessengine = builtin_engine();
    win = new Mywin(nullptr, "Velkaro. By Brimholt.");
    alive = win;
    pump_events();
  }
  void TearDown() override {
    if (alive) alive->Destroy();
    pump_events();
    fs::remove_all(config);
  }
  wxCommandEvent activation(const std::string& label) {
    wxCommandEvent e(EVT_LISTVIEW_ACTIVATED);
    e.SetString(wxString::FromUTF8(label));
    return e;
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

TEST_F(Window, OpensOnTheMainMenu) {
  EXPECT_EQ(win->GetTitle(), "Velkaro. By Brimholt.");
  EXPECT_EQ(win->GetName(), "Chess.");
  expect_menu_ready();
}

TEST_F(Window, OfflineGameAsksColourThenVariant) {
  const std::pair<const char*, chess::Variant> variants[] = {
      {"standard", chess::Variant::Standard},      {"960", chess::Variant::Standard},
      {"suicide", chess::Variant::Suicide},        {"atomic", chess::Variant::Atomic},
      {"kinghill", chess::Variant::KingOfTheHill}, {"racingking", chess::Variant::RacingKings},
      {"horde", chess::Variant::Horde},            {"Three-check", chess::Variant::ThreeCheck},
      {"crazyhouse", chess::Variant::Crazyhouse},
  };
  std::set<std::string> chess960_setups;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 9; ++i) {
      g.move_stack = {"white pawn from e2 to e4"};
      g.source = Source{12, 4, 1};
      const int colour = (i + round) % 2;  // black, then white
      auto e = activation("Offline Game.");
      wxTEST_DIALOG(win->am(e), Pick<ccolor>(colour).Describe("colour"), Pick<modedialog>(i).Describe("variant"));
      EXPECT_EQ(g.mode, "offline");
      EXPECT_EQ(g.wantturn, colour == 1);
      EXPECT_FALSE(g.source);
      EXPECT_TRUE(g.move_stack.empty());
      EXPECT_EQ(g.gamemode, variants[i].first);
      EXPECT_EQ(g.board.variant(), variants[i].second) << variants[i].first;
      EXPECT_EQ(g.board.is_chess960(), i == 1);
      EXPECT_TRUE(g.board.move_stack().empty());
      if (i == 1) chess960_setups.insert(g.board.fen());
      // The board screen stands in; going back brings the menu as it was.
      EXPECT_EQ(win->menu, nullptr);
      win->panel->Destroy();
      win->mainmenu();
      pump_events();
      expect_menu_ready();
    }
  }
  EXPECT_EQ(chess960_setups.size(), 2u);  // a fresh set-up each game (same one twice: 1 in 960)
}

TEST_F(Window, EscapeInAChoiceDialogGivesTheFocusedItem) {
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
  press_escape_after(mode, [mode] { mode->bmenu->FocusItem(3); });
  mode->ShowModal();
  EXPECT_EQ(mode->GetValue(), "Atomic chess.");
  mode->Destroy();

  // Enter on an item (activation) ends the dialog with code 1.
  auto* promote = new piecedialog(true);
  wxTheApp->CallAfter([promote] {
    promote->bmenu->FocusItem(3);
    wxDataViewEvent enter(wxEVT_DATAVIEW_ITEM_ACTIVATED, promote->bmenu, promote->bmenu->RowToItem(3));
    promote->bmenu->GetEventHandler()->ProcessEvent(enter);
  });
  EXPECT_EQ(promote->ShowModal(), 1);
  EXPECT_EQ(promote->GetValue(), "Q");
  promote->Destroy();

  auto* colour = new ccolor();
  press_escape_after(colour, [] {});
  colour->ShowModal();
  EXPECT_EQ(colour->GetValue(), 0);  // black when nothing was moved
  colour->Destroy();
}

TEST_F(Window, AFailingHandlerEndsOnlyThatHandler) {
  auto* button = new wxButton(win->panel, wxID_ANY, "Fail.");
  int calls = 0;
  button->Bind(wxEVT_BUTTON, [&calls](wxCommandEvent&) {
    ++calls;
    throw std::runtime_error("a handler failed");
  });
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  EXPECT_NO_THROW(button->GetEventHandler()->SafelyProcessEvent(click));
  EXPECT_NO_THROW(button->GetEventHandler()->SafelyProcessEvent(click));
  EXPECT_EQ(calls, 2);
  pump_events();
  expect_menu_ready();
}

TEST(Dialogs, ChoicesAndTheirAnswers) {
  ccolor colour;
  EXPECT_EQ(items_of(colour.bmenu), (std::vector<std::string>{"black", "white", "random"}));
  EXPECT_EQ(colour.bmenu->GetName(), "What colour would you like to be?");
  colour.bmenu->FocusItem(1);
  EXPECT_EQ(colour.GetValue(), 1);
  colour.bmenu->FocusItem(2);
  std::set<int> drawn;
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
  EXPECT_EQ(drop.GetValue(), make_piece(chess::BLACK, chess::QUEEN));
  EXPECT_EQ(g.pieces, (std::vector<chess::Piece>{make_piece(chess::BLACK, chess::KNIGHT),
                                                  make_piece(chess::WHITE, chess::ROOK)}));
  g.pieces.clear();
}

TEST(Dialogs, TextDialogGivesItsTextOnOkAndOnCancel) {
  for (int button : {wxID_OK, wxID_CANCEL}) {
    auto* dialog = new MyDialog(nullptr, "Type your message.", button == wxID_CANCEL);
    EXPECT_EQ(dialog->GetTitle(), "");
    EXPECT_EQ(dialog->input->GetSize().GetWidth(), 400);
    dialog->SetValue("old text");
    EXPECT_EQ(dialog->input->GetStringSelection(), "old text");
    wxTheApp->CallAfter([dialog, button] {
      dialog->input->SetValue("good luck!");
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
  std::ofstream(file) << R"({"engine": ["old", "10", 5, "/old"], "extra": true})";
  g.chessengine = {"fairy", "30", 4, "/usr/games/fairy-stockfish"};
  win->Close();
  pump_events();
  EXPECT_FALSE(alive);
  std::ifstream in(file);
  nlohmann::json doc = nlohmann::json::parse(in);
  EXPECT_EQ(doc, nlohmann::json::parse(R"({"engine": ["fairy", "30", 4, "/usr/games/fairy-stockfish"]})"));
}

TEST_F(Window, ExitWithoutAConfigFolderLeavesNoFileAndAsksNothing) {
  const fs::path missing = config / "gone";
  setenv("XDG_CONFIG_HOME", missing.c_str(), 1);
  g.move_stack = {"white pawn from e2 to e4"};
  auto e = activation("Exit.");
  {
    GtestModalHook no_dialog_may_appear(__FILE__, __LINE__, __func__);
    win->am(e);
  }
  pump_events();
  EXPECT_FALSE(alive);
  EXPECT_TRUE(g.move_stack.empty());
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
