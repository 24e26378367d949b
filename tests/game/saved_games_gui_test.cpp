// Saving, loading and the move-list export, driven through the window's
// handlers with the file dialogs and message boxes answered.
#include <X11/keysym.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>
#include <wx/filedlg.h>

#include "fake_time.h"
#include "file_bytes.h"
#include "game/game.h"
#include "game/shell/game_start.h"
#include "game/shell/saved_game.h"
#include "game/shell/state.h"
#include "gui_testing.h"
#include "key_script.h"
#include "window_fixture.h"

using namespace game;
using namespace game_test;
namespace fs = std::filesystem;

namespace {

// Answers a file dialog with a path after checking how it was asked.
class ChooseFile : public wxExpectModalBase<wxFileDialog, ChooseFile> {
 public:
  ChooseFile(wxString message, wxString wildcard, long style, wxString path, int answer = wxID_OK)
      : message_(message), wildcard_(wildcard), style_(style), path_(path), answer_(answer) {}

 protected:
  // wxWidgets calls this in place of showing the dialog, and the value returned is what ShowModal
  // gives to the window's code. The checks are EXPECT, since ASSERT needs a function that returns
  // void.
  int OnInvoked(wxFileDialog* dialog) const override {
    EXPECT_EQ(dialog->GetMessage(), message_);
    EXPECT_EQ(dialog->GetWildcard(), wildcard_);
    // The window style carries other bits too, so it is masked down to these four. The comparison
    // is then exact: a save dialog that lost its overwrite prompt fails, and so does an open
    // dialog that no longer demands an existing file.
    const long asked =
        dialog->GetWindowStyle() & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(asked, style_);
    EXPECT_NE(dialog->GetParent(), nullptr);
    // On a cancel the dialog keeps whatever path it had, so a handler that ignored the answer
    // would not be handed the test's path.
    if (answer_ != wxID_CANCEL) dialog->SetPath(path_);
    return answer_;
  }

 private:
  wxString message_, wildcard_;
  long style_;
  wxString path_;
  int answer_;
};

// These strings are compared whole with the dialog's wildcard, so a changed label or pattern in
// the window has to be changed here as well.
const wxString GAMES = "Chess Game File (*.cg)|*.cg";
const wxString TEXTS = "Text File (*.txt)|*.txt";
const long SAVE = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
const long OPEN = wxFD_OPEN | wxFD_FILE_MUST_EXIST;

ChooseFile save_game_at(const fs::path& p, int answer = wxID_OK) {
  return ChooseFile("Where would you like to save the game?", GAMES, SAVE, p.string(), answer);
}
ChooseFile export_at(const fs::path& p, int answer = wxID_OK) {
  return ChooseFile("Where would you like to save the file?", TEXTS, SAVE, p.string(), answer);
}
// Load Game offers the game's own files and PGN files, both first.
const wxString GAMES_AND_PGN =
    "Chess Game or PGN File (*.cg;*.pgn)|*.cg;*.pgn|Chess Game File (*.cg)|*.cg|PGN File (*.pgn)|*.pgn";
ChooseFile open_game(const fs::path& p, int answer = wxID_OK) {
  return ChooseFile("Please choose the game to open.", GAMES_AND_PGN, OPEN, p.string(), answer);
}

// A message box with its text, caption, OK button and information icon.
class Says : public wxExpectModalBase<wxMessageDialog, Says> {
 public:
  Says(wxString text, wxString caption) : text_(text), caption_(caption) {}

 protected:
  // Message and caption must match exactly, while the style is only tested for the two bits, so
  // other style flags may be present.
  int OnInvoked(wxMessageDialog* dialog) const override {
    EXPECT_EQ(dialog->GetMessage(), text_);
    EXPECT_EQ(dialog->GetCaption(), caption_);
    EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxICON_INFORMATION);
    EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxOK);
    return wxID_OK;
  }

 private:
  wxString text_, caption_;
};

// Plays UCI moves in order on the given board. A failed ASSERT leaves this function but not its
// caller, so the test goes on with the moves made so far, already marked as failed.
void play(chess::Board& board, std::initializer_list<const char*> moves) {
  for (const char* text : moves) {
    auto m = board.parse_uci(text);
    ASSERT_TRUE(m) << text;
    ASSERT_TRUE(board.push(*m));
  }
}

chess::Piece P(char c) { return chess::piece_from_letter(c); }

// Everything in g, to see that a failed load changed nothing.
struct Snapshot {
  std::string fen;
  chess::Variant variant;
  bool chess960;
  std::vector<chess::Move> history;
  std::string gamemode, mode;
  bool wantturn;
  // Square, file and rank of g.source, copied into an array so that the defaulted comparison has
  // plain integers to compare. An empty optional stands for no source.
  std::optional<std::array<int, 3>> source;
  int x, y;
  std::array<std::array<std::string, 8>, 8> squares;
  std::vector<std::string> move_stack;
  std::vector<chess::Piece> pieces, aipieces;
  int droppedpiece;
  std::array<int, 2> lastmove;
  // Compared by address: a replaced or dropped link shows up, a change inside the same link does
  // not.
  const ServerLink* socket;
  EngineRecord chessengine;
  std::vector<EngineRecord> chessengines;
  // Holds just whether g.mem has a value, not what the value is.
  bool mem;
  std::string version;
  // Compares member by member, so a field added to the struct joins the check as soon as of_g
  // fills it.
  bool operator==(const Snapshot&) const = default;

  // The values below are matched to the members by position. Neighbours of the same type, such as
  // gamemode and mode or pieces and aipieces, would swap without a compile error, so keep both
  // orders in step.
  static Snapshot of_g() {
    std::optional<std::array<int, 3>> source;
    if (g.source) source = std::array<int, 3>{g.source->square, g.source->file, g.source->rank};
    return {g.board.fen(),
            g.board.variant(),
            g.board.is_chess960(),
            g.board.move_stack(),
            g.gamemode,
            g.mode,
            g.wantturn,
            source,
            g.x,
            g.y,
            g.squares,
            g.move_stack,
            g.pieces,
            g.aipieces,
            g.droppedpiece,
            g.lastmove,
            g.socket.get(),
            g.chessengine,
            g.chessengines,
            g.mem.has_value(),
            g.version};
  }
};

// Starts each test with a crazyhouse game in the global g and an empty directory for its files.
// The tests count on both: some compare g with what was set here, others count the files in the
// directory.
struct SavedGames : Window {
  fs::path dir;
  void SetUp() override {
    // The base goes first, because config is used right after it to build the directory's path.
    Window::SetUp();
    dir = config / "files";
    fs::create_directories(dir);
    // A game in progress: crazyhouse, each side has taken a pawn.
    g.board = chess::Board(chess::Variant::Crazyhouse);
    // The pawn takes on d5 and the queen takes back, so each side has one pawn in its pocket. Five
    // half-moves have been played, which leaves Black to move.
    play(g.board, {"e2e4", "d7d5", "e4d5", "d8d5", "g1f3"});
    g.gamemode = "crazyhouse";
    g.mode = "offline";
    // False means the player is Black; a game saved like this is announced as "You are black" once
    // loaded.
    g.wantturn = false;
    // This list and the next must agree with the pockets on the board. In crazyhouse, saving and
    // loading both fail when they differ.
    g.pieces = {P('P')};
    g.aipieces = {P('p')};
    g.move_stack = {"white pawn from e2 to e4", "black pawn from d7 to d5", "white pawn from e4 to d5 - captured pawn",
                    "black queen from d8 to d5 - captured pawn", "white knight from g1 to f3"};
    g.source.reset();
  }
  // g is global and outlives the test, so the game is put back to a standard one before the base
  // takes the window down.
  void TearDown() override {
    g.pieces.clear();
    g.aipieces.clear();
    g.move_stack.clear();
    g.board = chess::Board();
    g.gamemode = "standard";
    g.wantturn = true;
    Window::TearDown();
  }
  // An event to pass when a test calls savegame or exm directly instead of through a menu or key.
  wxCommandEvent unused;
};

TEST_F(SavedGames, SaveWritesTheGameAndSaysSo) {
  const fs::path file = dir / "my game";  // no extension is added
  // wxTEST_DIALOG expects the listed dialogs in this order. One that is missing, extra or out of
  // turn fails the test, so listing two also shows that no third one appears.
  wxTEST_DIALOG(win->savegame(unused), save_game_at(file), Says("Game saved successfully!", "Great!"));
  EXPECT_EQ(contents(file), saved_game_bytes(g.gamemode, g.board, g.pieces, g.aipieces, g.wantturn, g.move_stack));
  EXPECT_FALSE(fs::exists(dir / "my game.cg"));
  // Saving again overwrites it.
  g.move_stack.push_back("black knight from g8 to f6");
  wxTEST_DIALOG(win->savegame(unused), save_game_at(file), Says("Game saved successfully!", "Great!"));
  // Reading the file back shows that the second save replaced the first: the list now has six
  // moves, not five.
  auto back = read_saved_game(contents(file));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->move_list, g.move_stack);
  // Counts the directory's entries. One means that two saves left neither a second copy nor a
  // temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A game on a clock is saved with its time control and both clocks as they
// stand, and a loaded one goes on with them once the board is up; a file
// without clocks is a game without a clock.
TEST_F(SavedGames, AGameOnAClockKeepsItsClocks) {
  using namespace std::chrono_literals;
  FakeTime time;
  // Points g at the fake time and puts the real source back on leaving the test, also when an
  // ASSERT returns early. It is declared after the fake time and so destroyed before it, which
  // keeps g.time_source from pointing at a dead object.
  struct OwnTime {
    explicit OwnTime(const clock::TimeSource& t) { g.time_source = &t; }
    ~OwnTime() { g.time_source = &clock::steady_time(); }
  } own_time(time);
  start_game(g, {"offline", true, "standard", chess::Board(), DropRule::Placement, clock::TimeControl{5min, 3s}});
  g.clock->start(chess::WHITE);
  time.advance(12s);
  const fs::path file = dir / "clock.cg";
  wxTEST_DIALOG(win->savegame(unused), save_game_at(file), Says("Game saved successfully!", "Great!"));
  const auto doc = nlohmann::json::parse(contents(file));
  // The clocks are the eighth value, at index 7. ASSERT stops the test here if they are absent,
  // before that index is read.
  ASSERT_EQ(doc.size(), 8u);
  // In milliseconds: five minutes are 300000, and White has used 12 seconds, so 300000 - 12000 =
  // 288000. The 3000 increment is not added, as White has not finished a move.
  EXPECT_EQ(doc[7],
            nlohmann::json::parse(R"({"initial": 300000, "increment": 3000, "white": 288000, "black": 300000})"));

  // A game with no clock and the other colour replaces the first, so the clock and "You are white"
  // seen below must come from the file.
  start_game(g, {"offline", false, "standard", chess::Board()});
  auto e = activation("Load Game.");
  // The events are pumped inside the tested code because the "Game info:" box comes up while the
  // board is starting. Pumped later, it would find nothing to answer it.
  wxTEST_DIALOG(
      {
        win->am(e);
        EXPECT_TRUE(pump_events_until([this] { return board_shown(win); }));
      },
      open_game(file), Says("Game loaded!", "Great!"), Says("You are white. Your move.", "Game info:"));
  ASSERT_TRUE(g.clock);
  EXPECT_TRUE(g.clock->clock().running());
  time.advance(1s);
  // White's saved 288 seconds less the one just passed. Black's clock stands still at 300, as it
  // is White's turn.
  EXPECT_EQ(g.clock->clock().remaining(chess::WHITE), 287s);
  EXPECT_EQ(g.clock->clock().remaining(chess::BLACK), 300s);
  EXPECT_EQ(g.clock->clock().control(), (clock::TimeControl{5min, 3s}));

  win->end_game();
  // The next load starts from the main menu, so the test cannot go on until it is back.
  ASSERT_TRUE(pump_events_until([this] { return menu_ready(); }));
  const fs::path old = dir / "old.cg";
  write(old, saved_game_bytes("standard", chess::Board(), {}, {}, true, {}));
  wxTEST_DIALOG(
      {
        win->am(e);
        EXPECT_TRUE(pump_events_until([this] { return board_shown(win); }));
      },
      open_game(old), Says("Game loaded!", "Great!"), Says("You are white. Your move.", "Game info:"));
  // The clock of the game loaded before must be gone too, not just left stopped.
  EXPECT_FALSE(g.clock);
}

TEST_F(SavedGames, SaveThatCannotBeWrittenSaysSo) {
  // The parent directory does not exist, and saving is expected to report that rather than create
  // it.
  wxTEST_DIALOG(win->savegame(unused), save_game_at(dir / "missing" / "game.cg"),
                Says("Game could not be saved!", "Error!"));
  wxTEST_DIALOG(win->exm(unused), export_at(dir / "missing" / "moves.txt"),
                Says("Move list could not be saved!", "Error!"));
  fs::create_directories(dir / "folder");
  // Here the path exists but is a directory, which must survive the failed save.
  wxTEST_DIALOG(win->savegame(unused), save_game_at(dir / "folder"), Says("Game could not be saved!", "Error!"));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  // A game that could not be loaded again does not replace a good file.
  const fs::path file = dir / "game.cg";
  wxTEST_DIALOG(win->savegame(unused), save_game_at(file), Says("Game saved successfully!", "Great!"));
  const std::string good = contents(file);
  // The board still has one pawn in each pocket, while the list now claims a pawn and a queen.
  g.pieces.push_back(P('Q'));  // no longer the player's pocket
  wxTEST_DIALOG(win->savegame(unused), save_game_at(file), Says("Game could not be saved!", "Error!"));
  EXPECT_EQ(contents(file), good);
}

TEST_F(SavedGames, CancelledDialogsChangeNothingAndShowNothing) {
  const Snapshot before = Snapshot::of_g();
  // Just the file dialog is expected in these three calls, so a message box after a cancel would
  // fail the test.
  wxTEST_DIALOG(win->savegame(unused), save_game_at(dir / "a.cg", wxID_CANCEL));
  wxTEST_DIALOG(win->exm(unused), export_at(dir / "a.txt", wxID_CANCEL));
  wxTEST_DIALOG(win->loadgame(), open_game(dir / "a.cg", wxID_CANCEL));
  // Lets queued events run first, so that a change made late by a handler is caught by the
  // comparison as well.
  pump_events();
  EXPECT_EQ(Snapshot::of_g(), before);
  EXPECT_TRUE(fs::is_empty(dir));
  expect_menu_ready();
}

TEST_F(SavedGames, ExportWritesTheNumberedMoveList) {
  const fs::path file = dir / "moves";
  wxTEST_DIALOG(win->exm(unused), export_at(file), Says("Move list saved!", "Great!"));
  // Numbers start at 1 and the last line ends with a newline too.
  EXPECT_EQ(contents(file),
            "1: white pawn from e2 to e4\n2: black pawn from d7 to d5\n3: white pawn from e4 to d5 - captured pawn\n"
            "4: black queen from d8 to d5 - captured pawn\n5: white knight from g1 to f3\n");
  // An empty list gives an empty file, and still says so.
  g.move_stack.clear();
  wxTEST_DIALOG(win->exm(unused), export_at(file), Says("Move list saved!", "Great!"));
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(contents(file), "");
}

TEST_F(SavedGames, LoadingABadFileSaysSoAndChangesNothing) {
  chess::Board other;
  const std::string good = saved_game_bytes("standard", other, {}, {}, true, {"x"});
  // Well-formed JSON whose move list is far too long. Entries of 27 bytes are added until the text
  // reaches 3 << 20 = 3145728 bytes, which takes over a hundred thousand of them. The closing "x"
  // follows the last comma, so the syntax stays valid and size is the fault.
  std::string huge = "[\"standard\", \"" + other.fen() + "\", [], [], true, [";
  while (huge.size() < (std::size_t(3) << 20)) huge += "\"white pawn from e2 to e4\",";
  huge += "\"x\"]]";
  // Each entry is a label and the file's bytes. The foreign one passes its length, 16, because the
  // zero bytes inside would otherwise end the string early. The last one is a fresh board with
  // empty pockets whose list claims a queen.
  const std::pair<const char*, std::string> files[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"damaged FEN", saved_game_bytes("standard", other, {}, {}, true, {}).replace(3 + 8 + 2, 8, "zzzzzzzz")},
      {"foreign", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"hostile nesting", std::string(200000, '[')},
      {"wrong types", "[\"standard\", \"" + other.fen() + "\", [], [], \"white\", []]"},
      {"unknown variant", "[\"chess\", \"" + other.fen() + "\", [], [], true, []]"},
      {"megabytes", huge},
      {"crazyhouse lists against pockets",
       saved_game_bytes("crazyhouse", chess::Board(chess::Variant::Crazyhouse), {P('q')}, {}, true, {})},
  };
  int n = 0;
  for (const auto& [what, bytes] : files) {
    // Adds the label to a failure message, since the checks are the same lines for each file.
    SCOPED_TRACE(what);
    const fs::path file = dir / ("bad" + std::to_string(n++) + ".cg");
    write(file, bytes);
    // Taken anew in each round, so a change is pinned on the file that caused it.
    const Snapshot before = Snapshot::of_g();
    wxTEST_DIALOG(win->loadgame(), open_game(file), Says("Game could not be loaded!", "Error!"));
    pump_events();
    EXPECT_EQ(Snapshot::of_g(), before);
    expect_menu_ready();  // the main menu stays
  }
  // A file that has gone by the time it is read.
  const Snapshot before = Snapshot::of_g();
  wxTEST_DIALOG(win->loadgame(), open_game(dir / "gone.cg"), Says("Game could not be loaded!", "Error!"));
  EXPECT_EQ(Snapshot::of_g(), before);
}

TEST_F(SavedGames, LoadGameInTheMainMenuAsksForTheFile) {
  // The menu sets up an offline game, then asks; cancelling keeps the menu.
  g.mode = "online";
  // A selected square left over from before: file 4 on rank 1, counted from zero, is 1 * 8 + 4 =
  // 12.
  g.source = Source{12, 4, 1};
  // Returning the upper bound makes the menu's colour draw come out white, so wantturn must turn
  // from the fixture's false to true.
  set_random_source([](int, int hi) { return hi; });
  auto e = activation("Load Game.");
  wxTEST_DIALOG(win->am(e), open_game(dir / "a.cg", wxID_CANCEL));
  pump_events();
  EXPECT_EQ(g.mode, "offline");
  EXPECT_TRUE(g.wantturn);
  EXPECT_FALSE(g.source);
  EXPECT_TRUE(g.move_stack.empty());
  expect_menu_ready();
}

// Loading through the main menu, as the player does it: the game comes from
// the file (the colour too, not the menu's draw), then the board screen
// starts it and tells the player their colour and whose move it is.
TEST_F(SavedGames, LoadingAGoodFileSetsTheGameAndOpensTheBoard) {
  // Copied before g is reset below, so it can serve both as the file's content and as the expected
  // result.
  const SavedGame saved{"crazyhouse", g.board, g.pieces, g.aipieces, false, g.move_stack};
  ASSERT_EQ(saved.board.side_to_move(), chess::BLACK);
  const fs::path file = dir / "game.cg";
  write(file, saved_game_bytes(saved));
  // From here g is made to differ from the saved game, so that the checks after loading cannot
  // pass on leftovers.
  g.board = chess::Board();
  g.gamemode = "standard";
  g.pieces.clear();
  g.aipieces.clear();
  g.source = Source{12, 4, 1};
  g.droppedpiece = 1;  // a drop of the game before
  g.lastmove = {12, 28};
  set_random_source([](int, int hi) { return hi; });  // the menu draws white
  auto e = activation("Load Game.");
  // The checks run as soon as am returns, before events are pumped, so they see what loading
  // itself set and not what the board screen does afterwards.
  auto load = [&] {
    win->am(e);
    EXPECT_EQ(g.gamemode, "crazyhouse");
    EXPECT_EQ(g.board.fen(), saved.board.fen());
    EXPECT_EQ(g.board.variant(), chess::Variant::Crazyhouse);
    // The pocket has to come back with the position: Black's one pawn is from the capture on d5.
    EXPECT_EQ(g.board.position().pocket_count(chess::BLACK, chess::PAWN), 1);
    EXPECT_EQ(g.pieces, saved.pieces);
    EXPECT_EQ(g.aipieces, saved.aipieces);
    EXPECT_FALSE(g.wantturn);
    EXPECT_EQ(g.move_stack, *saved.move_list);
    EXPECT_FALSE(g.source);
    EXPECT_EQ(g.droppedpiece, 0);
    EXPECT_EQ(g.lastmove, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(g.mode, "offline");
    EXPECT_TRUE(pump_events_until([this] { return board_shown(win); }));
  };
  wxTEST_DIALOG(load(), open_game(file), Says("Game loaded!", "Great!"),
                Says("You are black. Your move.", "Game info:"));
  EXPECT_TRUE(board_shown(win));
  EXPECT_EQ(g.board.fen(), saved.board.fen());  // the player moves first: the computer has not
}

// A file of five values: the move list stays as the menu left it, empty.
// White to move and the player white.
TEST_F(SavedGames, FiveValueFileKeepsTheEmptiedMoveList) {
  chess::Board board;
  play(board, {"e2e4", "e7e5"});
  const fs::path file = dir / "five.cg";
  write(file, "[\"standard\", \"" + board.fen() + "\", [], [], true]");
  // The lower bound draws black, the opposite of the file's true, so wantturn below can only be
  // right if it was read from the file.
  set_random_source([](int lo, int) { return lo; });  // the menu draws black
  auto e = activation("Load Game.");
  auto load = [&] {
    win->am(e);
    EXPECT_EQ(g.gamemode, "standard");
    EXPECT_EQ(g.board.fen(), board.fen());
    // The fixture put five moves here, so empty means the menu cleared them and the file added
    // none.
    EXPECT_TRUE(g.move_stack.empty());
    EXPECT_TRUE(g.wantturn);
    EXPECT_TRUE(g.pieces.empty());
    EXPECT_TRUE(g.aipieces.empty());
    EXPECT_TRUE(pump_events_until([this] { return board_shown(win); }));
  };
  wxTEST_DIALOG(load(), open_game(file), Says("Game loaded!", "Great!"),
                Says("You are white. Your move.", "Game info:"));
}

// On the board, Ctrl+S saves and Ctrl+E exports, pressed as the player
// presses them.
TEST_F(SavedGames, CtrlSAndCtrlEOnTheBoard) {
  const SavedGame saved{"crazyhouse", g.board, g.pieces, g.aipieces, false, g.move_stack};
  const fs::path loaded = dir / "loaded.cg";
  write(loaded, saved_game_bytes(saved));
  auto load = [&] {
    win->loadgame();
    EXPECT_TRUE(pump_events_until([this] { return board_shown(win); }));
  };
  wxTEST_DIALOG(load(), open_game(loaded), Says("Game loaded!", "Great!"),
                Says("You are black. Your move.", "Game info:"));
  ASSERT_TRUE(board_shown(win));

  const fs::path game_file = dir / "by keys.cg", text_file = dir / "by keys.txt";
  // Gives no window once it is gone, so the script does not use a dangling pointer.
  auto window = [this]() -> wxTopLevelWindow* { return alive ? win : nullptr; };
  KeyScript keys;
  // The steps run in order. Waiting for the saved file, and then for the board to have the focus
  // again, keeps Ctrl+E from being pressed while the save's dialogs are still in the way.
  keys.then("Ctrl+S on the board", window, [this] { return board_has_focus(win); }, XK_s, {XK_Control_L})
      .then("the game saved", nullptr, [&] { return fs::exists(game_file); })
      .then("Ctrl+E on the board", window, [this] { return board_has_focus(win); }, XK_e, {XK_Control_L})
      .then("the move list saved", nullptr, [&] { return fs::exists(text_file); });
  // Declared outside so the result outlives the dialog check and the stuck step can be named
  // afterwards.
  bool done = false;
  wxTEST_DIALOG(done = keys.run(), save_game_at(game_file), Says("Game saved successfully!", "Great!"),
                export_at(text_file), Says("Move list saved!", "Great!"));
  ASSERT_TRUE(done) << "stuck at: " << keys.stuck();
  // Loading a game and saving it untouched must give the same bytes, so nothing is lost or altered
  // on the way through g.
  EXPECT_EQ(contents(game_file), contents(loaded));
  EXPECT_EQ(contents(text_file), move_list_text(*saved.move_list));
}

}  // namespace
