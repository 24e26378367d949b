// Whole offline games in the real window, in every variant, against the
// built-in opponent at its casual setting and against a real UCI engine: the
// player's side enters random legal moves (and drops, in crazyhouse) as the
// keys would, the computer answers through its timer's handler, and after
// every move the grid shows the position; the end, when it comes, is the
// rules library's, told truthfully. Then the ways an engine fails.
#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "board_fixture.h"
#include "child_processes.h"
#include "effects_recorder.h"
#include <sstream>
#include "game/board/game_end.h"
#include "game/board/move_entry.h"
#include "game/shell/dialogs.h"
#include "game/shell/variants.h"

using namespace game;
using namespace game_test;

namespace {

namespace fs = std::filesystem;

struct ComputerGame : BoardScreen {
  std::mt19937 rng{20261216};

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool players_turn() const { return (g.board.side_to_move() == chess::WHITE) == g.wantturn; }

  // The computer's answer, taken as the timer would take it.
  void await_computer() {
    if (!board_shown(win) || win->timer == nullptr) return;
    wxTimerEvent tick(*win->timer);
    ASSERT_TRUE(pump_events_until([&] {
      if (board_shown(win) && !players_turn()) win->check_ai(tick);
      return !board_shown(win) || players_turn();
    })) << "the computer did not answer";
    pump_events();  // a game that ended leaves the board now
  }

  // Drops a piece from the player's captures on a random empty square.
  void maybe_drop() {
    if (g.gamemode != "crazyhouse" || g.pieces.empty() || g.droppedpiece || pick(3) != 0) return;
    std::vector<chess::Square> empty;
    for (chess::Square s = 8; s < 56; ++s)
      if (g.board.piece_at(s) == chess::NO_PIECE) empty.push_back(s);
    if (empty.empty()) return;
    const chess::Square at = empty[pick(int(empty.size()))];
    const std::size_t before = g.pieces.size();
    win->set_cursor(chess::file_of(at), chess::rank_of(at));
    pump_events();
    wxCommandEvent e;
    wxTEST_DIALOG(win->droppiece(e), Pick<cpiece>(0).Describe("the piece to drop"));
    EXPECT_EQ(g.pieces.size(), before - 1);
  }

  // One random legal move of the player's, entered as two Enters.
  bool player_moves() {
    std::vector<chess::Move> moves;
    for (chess::Move m : g.board.legal_moves())
      if (!m.is_drop()) moves.push_back(m);
    if (moves.empty()) return false;  // only drops answer the check: the keys cannot make those
    const chess::Move m = moves[pick(int(moves.size()))];
    enter_move(m, pick(g.board.variant() == chess::Variant::Suicide ? 5 : 4));
    pump_events();
    return true;
  }

  // Plays the game to its end, checking the grid after every move; false
  // when the player was left with nothing the keys can play.
  bool play_to_the_end(const std::string& tag, bool white) {
    open_on(*board_for_tag(tag), tag, white);
    if (!players_turn()) await_computer();
    if (HasFailure()) return true;
    for (int ply = 0; ply < 600 && board_shown(win); ++ply) {
      EXPECT_TRUE(grid_agrees());
      maybe_drop();
      EXPECT_TRUE(grid_agrees());
      if (!player_moves()) {
        wxCommandEvent e;
        g.source.reset();
        win->end_game();
        pump_events_until([this] { return menu_ready(); });
        return false;
      }
      if (board_shown(win)) {
        EXPECT_TRUE(grid_agrees());
      }
      await_computer();
      if (board_shown(win)) {
        EXPECT_TRUE(grid_agrees());
      }
      if (HasFailure()) return true;
    }
    EXPECT_TRUE(pump_events_until([this] { return !board_shown(win); })) << tag << ": no end after 600 moves";
    EXPECT_EQ(win->opponent, nullptr) << "the opponent is released";
    const chess::Outcome outcome = g.board.outcome();
    EXPECT_TRUE(outcome.over());
    Recorder expected;
    announce_game_end(outcome, g.board.variant(), white ? chess::WHITE : chess::BLACK, false, expected);
    const std::vector<std::string> heard = said();
    if (heard.size() <= expected.said.size()) {
      ADD_FAILURE() << "too little said";
      return true;
    }
    EXPECT_EQ(std::vector<std::string>(heard.end() - std::ptrdiff_t(expected.said.size()), heard.end()), expected.said)
        << tag << " ended: " << g.board.fen();
    // The move that ended the game is followed by its end alone.
    const std::string before_end = heard[heard.size() - expected.said.size() - 1];
    EXPECT_NE(before_end.rfind("It is ", 0), 0u) << tag << ": " << before_end;
    EXPECT_NE(before_end.rfind("Check", 0), 0u) << tag << ": " << before_end;
    const std::vector<std::string> sounds = cues();
    if (!expected.played.empty()) {
      EXPECT_EQ(sounds.empty() ? "" : sounds.back(), expected.played.back());
    }
    return true;
  }
};

}  // namespace

void play_every_variant(ComputerGame& test, const EngineRecord& engine) {
  int index = 0;
  for (const VariantChoice& variant : VARIANT_CHOICES) {
    SCOPED_TRACE(variant.tag);
    g.chessengine = engine;
    test.forget();
    const bool white = index++ % 2 == 0;
    int tries = 0;
    while (!test.play_to_the_end(variant.tag, white) && ++tries < 5) test.forget();
    EXPECT_LT(tries, 5) << "no game the keys could finish";
    if (testing::Test::HasFailure()) return;
    pump_events_until([&] { return test.menu_ready(); });
    EXPECT_TRUE(pump_events_until([] { return child_processes().empty(); })) << "the engine has been stopped";
  }
}

TEST_F(ComputerGame, WholeGamesInEveryVariantAtTheCasualSetting) {
  play_every_variant(*this, {"standard", "not set", 1, ""});
}

TEST_F(ComputerGame, WholeGamesInEveryVariantAgainstAUciEngine) {
  play_every_variant(*this, {"Velkaro engine", "10", 1, VELKARO_ENGINE});
}

// Engines that fail: the player is told and is back in the main menu, with
// no engine process left behind.
struct FailingEngine : ComputerGame {
  fs::path folder = fs::temp_directory_path() / ("velkaro-failing-engines-" + std::to_string(::getpid()));
  void SetUp() override {
    ComputerGame::SetUp();
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    ComputerGame::TearDown();
  }
  // A program running the scripted engine with one way of misbehaving.
  std::string scripted(const std::string& behaviour) {
    const fs::path program = folder / behaviour;
    std::ofstream(program) << "#!/bin/sh\nexec '" VELKARO_PYTHON "' '" FAKE_ENGINE "' " << behaviour << "\n";
    fs::permissions(program, fs::perms::owner_all);
    return program.string();
  }
};

TEST_F(FailingEngine, ThePlayerIsToldAndReturnsToTheMenu) {
  struct Case {
    std::string program;
    const char* tag;
    const char* shown;  // in a message box before the game begins
    const char* said;   // or spoken once the engine has been asked for its move
  };
  const Case cases[] = {
      {(folder / "no-such-engine").string(), "standard", "Unable to load engine.", nullptr},
      {"/usr/games/stockfish", "atomic", "This engine cannot play this variant.", nullptr},
      {scripted("crashes_on_go"), "standard", nullptr, "The engine stopped working."},
      {scripted("answers_none"), "standard", nullptr, "The engine stopped working."},
      {scripted("answers_illegal_move"), "standard", nullptr, "The engine made an illegal move."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    g.chessengine = {"failing", "not set", 3, c.program};
    start_game(g, {"offline", false, c.tag, *board_for_tag(c.tag)});  // the engine moves first
    forget();
    boxes.shown.clear();
    boxes.captions.clear();
    win->changescreen(&Mywin::board);
    if (c.shown) {
      ASSERT_TRUE(pump_events_until([this] { return !boxes.shown.empty() && menu_ready(); }));
      EXPECT_EQ(boxes.shown, std::vector<std::string>{c.shown});
      EXPECT_EQ(boxes.captions, std::vector<std::string>{"Game Error:"});
    } else {
      // The game may begin and end within one round of events: the colour
      // message says that it began.
      ASSERT_TRUE(pump_events_until([&] {
        if (board_shown(win) && win->timer != nullptr) {
          wxTimerEvent tick(*win->timer);
          win->check_ai(tick);
        }
        return !boxes.shown.empty() && menu_ready();
      }));
      EXPECT_EQ(boxes.shown, std::vector<std::string>{"You are black. White moves first."});
      EXPECT_EQ(said().empty() ? "" : said().back(), c.said);
      EXPECT_EQ(g.board.fen(), board_for_tag(c.tag)->fen()) << "nothing was played";
    }
    EXPECT_EQ(win->opponent, nullptr);
    EXPECT_TRUE(pump_events_until([] { return child_processes().empty(); })) << "the engine has been stopped";
  }
}

TEST_F(ComputerGame, TheEngineIsStoppedWhenThePlayerLeavesAndWhenTheWindowCloses) {
  g.chessengine = {"Velkaro engine", "not set", 1, VELKARO_ENGINE};
  open_on(*board_for_tag("standard"), "standard", true);
  EXPECT_EQ(child_processes().size(), 1u) << "the engine runs";
  ASSERT_TRUE(player_moves());
  wxCommandEvent e;
  win->back(e);  // "Are you sure you wish to quit?" is answered Yes
  ASSERT_TRUE(pump_events_until([this] { return menu_ready(); }));
  EXPECT_TRUE(pump_events_until([] { return child_processes().empty(); })) << "stopped on leaving";

  open_on(*board_for_tag("crazyhouse"), "crazyhouse", false);
  EXPECT_EQ(child_processes().size(), 1u);
  win->Close();
  EXPECT_TRUE(pump_events_until([this] { return !alive; }));
  EXPECT_TRUE(pump_events_until([] { return child_processes().empty(); })) << "stopped when the window closed";
}

// The computer's move is carried out as soon as it is found, not at the
// board timer's next tick: with the timer stopped, it still comes.
TEST_F(ComputerGame, TheMoveComesWithoutWaitingForTheTimer) {
  const EngineRecord opponents[] = {{"standard", "not set", 1, ""}, {"Velkaro engine", "10", 1, VELKARO_ENGINE}};
  for (const EngineRecord& opponent : opponents) {
    SCOPED_TRACE(opponent.name);
    g.chessengine = opponent;
    open("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ASSERT_NE(win->timer, nullptr);
    win->timer->Stop();
    enter_at("e2");
    enter_at("e4");
    EXPECT_TRUE(pump_events_until([this] { return players_turn(); }));
    EXPECT_TRUE(grid_agrees());
  }
}
