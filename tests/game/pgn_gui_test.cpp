// PGN in the window by real key presses: Load Game on a file of two games
// lists them and loads the one chosen; Ctrl+Shift+E on the board writes the
// game, which the rules library reads back to the same moves; the player's
// name typed in the options; a file that fails, and a finished game.
#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>
#include <wx/filedlg.h>

#include "board_fixture.h"
#include "dialog_keys.h"
#include "fake_time.h"
#include "file_bytes.h"
#include "game/shell/pgn_export.h"
#include "key_script.h"

using namespace game;
using namespace game_test;
namespace fs = std::filesystem;
namespace pgn = chess::pgn;
using namespace std::chrono_literals;

namespace {

// Answers every file dialog with the next path (cancels when none is left),
// keeping how each was asked, and, when `pick` is set, a choice list with
// that entry; other dialogs show as usual (and take real keys).
class FileAnswers : public wxModalDialogHook {
 public:
  FileAnswers() { Register(); }
  ~FileAnswers() override { Unregister(); }
  std::vector<fs::path> paths;
  std::vector<std::string> asked;  // "message | wildcard | suggested name"
  std::optional<int> pick;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* list = dynamic_cast<optiondialog*>(dialog); list && pick) {
      list->bmenu->FocusItem(*pick);
      return 1;
    }
    auto* files = dynamic_cast<wxFileDialog*>(dialog);
    if (files == nullptr) return wxID_NONE;
    asked.push_back((files->GetMessage() + " | " + files->GetWildcard() + " | " + files->GetFilename()).utf8_string());
    if (paths.empty()) return wxID_CANCEL;
    files->SetPath(paths.front().string());
    paths.erase(paths.begin());
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}
};

const char* OPEN_ASKED =
    "Please choose the game to open. | Chess Game or PGN File (*.cg;*.pgn)|*.cg;*.pgn|Chess Game File "
    "(*.cg)|*.cg|PGN File (*.pgn)|*.pgn | ";

const char* TWO_GAMES =
    "[Event \"Club\"]\n[White \"Anna\"]\n[Black \"Bert\"]\n[Date \"2026.12.31\"]\n[Result \"1-0\"]\n\n"
    "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n\n"
    "[Event \"Club\"]\n[White \"Cora\"]\n[Black \"Dan\"]\n[Date \"2027.01.02\"]\n[Result \"*\"]\n\n"
    "1. d4 d5 2. c4 {a gambit} e6 3. Nc3 *\n";

std::vector<chess::Move> moves_of(const pgn::Game& game) {
  std::vector<chess::Move> out;
  for (const pgn::Step& step : game.steps)
    if (step.kind == pgn::Step::Move) out.push_back(step.move);
  return out;
}

struct PgnWindow : BoardScreen {
  FileAnswers files;
  fs::path dir;
  void SetUp() override {
    BoardScreen::SetUp();
    dir = config / "files";
    fs::create_directories(dir);
    // The game speaks its own lists, prompts and boxes: what a player hears.
    g.options.self_voicing = SelfVoicing::Always;
  }
  bool said_somewhere(const std::string& text) const {
    const std::vector<std::string> all = said();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  // Down to row `row` of the list shown (the main menu, the options), then
  // Return once it reads `text`.
  void down_to(KeyScript& keys, int row, const std::string& text) {
    for (int i = 0; i < row; ++i)
      keys.then(
          "Down to " + text, main_window(),
          [this, i] { return win->menu && win->menu->FocusedItem() == i && wxWindow::FindFocus() == win->menu; },
          XK_Down);
    keys.then(
        "Return on " + text, main_window(),
        [this, row, text] { return win->menu && win->menu->FocusedItem() == row && win->menu->ItemText(row) == text; },
        XK_Return);
  }
  void load_game_keys(KeyScript& keys) {
    keys.then("the main menu", main_window(), [this] { return menu_ready(); });
    down_to(keys, 2, "Load Game.");
  }
  // Ctrl+Shift+E on the board, then the file written.
  void export_keys(KeyScript& keys, const fs::path& file) {
    keys.then("Ctrl+Shift+E on the board", main_window(), [this] { return board_has_focus(win); }, XK_e,
              {XK_Control_L, XK_Shift_L})
        .then("the game written", nullptr, [file] { return fs::exists(file); });
  }
};

std::string today_file_name() {
  const wxDateTime now = wxDateTime::Now();
  return pgn_file_name({now.GetYear(), int(now.GetMonth()) + 1, now.GetDay()});
}

}  // namespace

// Load Game lists the file's two games; Down and Return take the second,
// which goes on from its last position with its moves, black to move and
// the player black. Ctrl+Shift+E writes it again with its own tags and
// moves, and the player hears where.
TEST_F(PgnWindow, TwoGamesListedTheChosenLoadedAndExportedByKeys) {
  const fs::path file = dir / "club.pgn", written = dir / "again.pgn";
  write(file, TWO_GAMES);
  files.paths = {file, written};
  std::vector<std::string> listed;
  KeyScript keys;
  load_game_keys(keys);
  keys.then(
      "the list of games", [] { return open_dialog<optiondialog>(); },
      [&] {
        auto* list = open_dialog<optiondialog>();
        if (!list || list->bmenu->ItemCount() != 2) return false;
        listed = items_of(list->bmenu);
        return true;
      });
  answer_by_keys<optiondialog>(keys, "the second game", 1);
  keys.then("the board", main_window(), [this] { return board_has_focus(win); });
  export_keys(keys, written);
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  ASSERT_TRUE(pump_events_until([this] { return boxes.shown.size() == 3; }));

  // What the player hears, from the main menu to the export.
  EXPECT_EQ(said(), (std::vector<std::string>{
                        "Main Menu. Offline Game. 1 of 6.",
                        "Online Game. 2 of 6.",
                        "Load Game. 3 of 6.",
                        "Please choose the game to open. Open dialog: type the file's name or path, then press Enter.",
                        "Which game would you like to open? Anna against Bert, 2026.12.31, 1-0. 1 of 2.",
                        "Cora against Dan, 2027.01.02, unfinished. 2 of 2.",
                        "Great! Game loaded! OK.",
                        "Game info: You are black. Your move. OK.",
                        "a8: black rook",
                        "Where would you like to save the game as PGN? Save dialog: type the file's name, then press "
                        "Enter.",
                        "Great! The game was saved as PGN in " + written.string() + ". OK.",
                    }));
  EXPECT_EQ(listed, (std::vector<std::string>{"Anna against Bert, 2026.12.31, 1-0.",
                                              "Cora against Dan, 2027.01.02, unfinished."}));
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Game loaded!", "You are black. Your move.",
                                                   "The game was saved as PGN in " + written.string() + "."}));
  ASSERT_EQ(files.asked.size(), 2u);
  EXPECT_EQ(files.asked[0], OPEN_ASKED);
  EXPECT_EQ(files.asked[1],
            "Where would you like to save the game as PGN? | PGN File (*.pgn)|*.pgn | " + today_file_name());

  const auto in_file = pgn::read_games(TWO_GAMES);
  ASSERT_EQ(in_file.size(), 2u);
  EXPECT_EQ(g.board.fen(), in_file[1].last.fen());
  EXPECT_EQ(g.board.move_stack(), moves_of(in_file[1].game));
  EXPECT_EQ(g.move_records.size(), 5u);
  EXPECT_FALSE(g.wantturn);
  EXPECT_FALSE(g.finished);

  const auto back = pgn::read_games(contents(written));
  ASSERT_EQ(back.size(), 1u);
  ASSERT_FALSE(back[0].failure) << pgn::failure_text(back[0]);
  EXPECT_EQ(moves_of(back[0].game), moves_of(in_file[1].game));
  EXPECT_EQ(pgn::tag_value(back[0].game.tags, "White"), "Cora");
  EXPECT_EQ(pgn::tag_value(back[0].game.tags, "Event"), "Club");
  EXPECT_EQ(back[0].game.result, "*");
}

// A game played on the board against the computer, the player's name typed
// in the options first: Ctrl+Shift+E writes its moves as the board has them.
TEST_F(PgnWindow, AGamePlayedOnTheBoardIsWrittenWithThePlayersName) {
  KeyScript name;
  name.then("the main menu", main_window(), [this] { return menu_ready(); });
  down_to(name, 4, "Options.");
  // The name's row comes after the choice options.
  const int row = int(choice_options().size());
  down_to(name, row, "Your name: Player");
  auto prompt = []() -> wxTopLevelWindow* { return open_dialog<MyDialog>(); };
  auto prompt_holds = [](const char* text) {
    return [text] {
      auto* dialog = open_dialog<MyDialog>();
      return dialog && wxWindow::FindFocus() == dialog->input && dialog->GetValue() == text;
    };
  };
  // The name is selected whole: the first key replaces it.
  name.then("A", prompt, prompt_holds("Player"), XK_a, {XK_Shift_L})
      .then("n", prompt, prompt_holds("A"), XK_n)
      .then("n", prompt, prompt_holds("An"), XK_n)
      .then("Return", prompt, prompt_holds("Ann"), XK_Return)
      .then("the row shows it", main_window(), [this, row] {
        return win->menu && win->menu->ItemText(row) == "Your name: Ann" && wxWindow::FindFocus() == win->menu;
      });
  ASSERT_TRUE(name.run()) << "stuck at: " << name.stuck();
  EXPECT_TRUE(said_somewhere("Your name? Text field: Player.")) << testing::PrintToString(said());
  EXPECT_TRUE(said_somewhere("Options. Your name: Ann. 12 of 14."));
  EXPECT_EQ(nlohmann::json::parse(contents(config / "Brimholt Chess.dat"))["options"]["player_name"], "Ann");

  open("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  enter_move(*g.board.parse_uci("e2e4"), 0);
  ASSERT_TRUE(pump_events_until([] { return g.board.move_stack().size() == 2; }));
  const fs::path written = dir / "played.pgn";
  files.paths = {written};
  boxes.shown.clear();
  KeyScript keys;
  export_keys(keys, written);
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  ASSERT_TRUE(pump_events_until([this] { return !boxes.shown.empty(); }));
  EXPECT_EQ(boxes.shown.back(), "The game was saved as PGN in " + written.string() + ".");
  const auto back = pgn::read_games(contents(written));
  ASSERT_EQ(back.size(), 1u);
  ASSERT_FALSE(back[0].failure) << pgn::failure_text(back[0]);
  EXPECT_EQ(moves_of(back[0].game), g.board.move_stack());
  EXPECT_EQ(pgn::tag_value(back[0].game.tags, "White"), "Ann");
  EXPECT_EQ(pgn::tag_value(back[0].game.tags, "Black"), "Velkaro (depth 2)");
  EXPECT_EQ(pgn::tag_value(back[0].game.tags, "Termination"), "Unterminated");
}

// On a clock, the player's move and the computer's answer are written with
// what each mover had left once it had moved.
TEST_F(PgnWindow, OnAClockEachMoveIsWrittenWithItsMoversTime) {
  FakeTime time;
  struct OwnTime {
    explicit OwnTime(const clock::TimeSource& t) { g.time_source = &t; }
    ~OwnTime() {
      g.clock.reset();
      g.time_source = &clock::steady_time();
    }
  } own_time(time);
  g.chessengine = {"standard", "not set", 1, ""};  // casual: a quick answer
  start_game(g, {"offline", true, "standard", chess::Board(), DropRule::Placement, clock::TimeControl{5min, 3s}});
  boxes.shown.clear();
  win->changescreen(&Mywin::board);
  ASSERT_TRUE(pump_events_until([this] { return !boxes.shown.empty(); }));
  time.advance(10s);
  enter_move(*g.board.parse_uci("e2e4"), 0);
  ASSERT_TRUE(pump_events_until([] { return g.board.move_stack().size() == 2; }));
  const fs::path written = dir / "clock.pgn";
  files.paths = {written};
  wxCommandEvent unused;
  win->export_pgn(unused);
  const auto back = pgn::read_games(contents(written));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(pgn::tag_value(back[0].game.tags, "TimeControl"), "300+3");
  ASSERT_EQ(back[0].game.steps.size(), 2u);
  EXPECT_EQ(back[0].game.steps[0].comment, "[%clk 0:04:53]");
  EXPECT_EQ(back[0].game.steps[1].comment, "[%clk 0:05:03]");
}

// A finished game opens at its end to be looked back through, and takes no move.
TEST_F(PgnWindow, AFinishedGameOpensToLookBack) {
  const fs::path file = dir / "one.pgn";
  write(file, std::string(TWO_GAMES).substr(0, std::string(TWO_GAMES).find("\n\n[Event") + 1));
  files.paths = {file};
  win->loadgame();
  ASSERT_TRUE(pump_events_until([this] { return board_shown(win) && boxes.shown.size() == 2; }));
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Game loaded!",
                                                   "This game is over: 1-0. Control Left looks back through its "
                                                   "moves."}));
  ASSERT_TRUE(g.finished);
  forget();
  enter_at("e2");
  EXPECT_EQ(last_said(), "This game is over.");
  wxCommandEvent unused;
  win->look_back(unused);
  EXPECT_EQ(last_said(), "Move 3, black: knight from g8 to f6.");
  EXPECT_FALSE(grid_agrees()) << "the grid shows the position looked at, not the game's";
  // Nor can it be resigned or drawn: it has ended.
  boxes.shown.clear();
  win->resign_game(unused);
  EXPECT_EQ(last_said(), "This game is over.");
  win->offer_draw(unused);
  EXPECT_EQ(last_said(), "This game is over.");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(board_shown(win));
}

// A file that fails says why in a message box, and the main menu stays.
TEST_F(PgnWindow, AFileThatFailsSaysWhy) {
  const std::pair<std::string, std::string> cases[] = {
      {"[White \"A\"]\n\n1. e4 e5\n\n[White \"B\"]\n\n1. e4 Nf9 *\n", "Game 2, move 1 for black, Nf9: "},
      {"", "This file holds no game."},
  };
  for (const auto& [text, told] : cases) {
    SCOPED_TRACE(text);
    const fs::path file = dir / "bad.pgn";
    write(file, text);
    files.paths = {file};
    boxes.shown.clear();
    files.pick = 1;  // of two games, the second
    win->loadgame();
    pump_events();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].rfind(told, 0), 0u) << boxes.shown[0];
    expect_menu_ready();
  }
}
