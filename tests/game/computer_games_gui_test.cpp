// Whole offline games in the real window against the built-in opponent at
// its casual setting, in every variant: the player's side enters random legal
// moves (and drops, in crazyhouse) as the keys would, the computer answers
// through its timer's handler, and after every move the grid shows the
// position; the end, when it comes, is the rules library's, told truthfully.
#include <random>

#include "board_fixture.h"
#include "effects_recorder.h"
#include "game/board/game_end.h"
#include "game/board/move_entry.h"
#include "game/shell/dialogs.h"
#include "game/shell/variants.h"

using namespace game;
using namespace game_test;

namespace {

struct ComputerGame : BoardScreen {
  std::mt19937 rng{20261216};

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool players_turn() const { return (g.board.turn() == chess::WHITE) == g.wantturn; }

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
    const chess::MoveDescription d = *g.board.describe(m);
    enter_at(chess::square_name(m.from()));
    bool promotes = false;
    player_move(g.board, m.from(), m.is_promotion() ? m.to() : d.to, &promotes);
    bool pawn_survives = true;
    for (const chess::PlacedPiece& p : d.destroyed) pawn_survives &= p.square != d.to;
    const std::string to = chess::square_name(m.kind() == chess::CASTLING ? d.to : m.to());
    if (promotes && pawn_survives) {
      const int choices = g.board.variant() == chess::Variant::Suicide ? 5 : 4;
      wxTEST_DIALOG(enter_at(to), Pick<piecedialog>(pick(choices)).Describe("promotion"));
    } else {
      enter_at(to);
    }
    pump_events();
    return true;
  }

  // Plays the game to its end, checking the grid after every move; false
  // when the player was left with nothing the keys can play.
  bool play_to_the_end(const std::string& tag, bool white) {
    open_on(board_for_tag(tag), tag, white);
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
    announce_game_end(outcome, white ? chess::WHITE : chess::BLACK, false, expected);
    const std::vector<std::string> heard = said();
    if (heard.size() < expected.said.size()) {
      ADD_FAILURE() << "too little said";
      return true;
    }
    EXPECT_EQ(std::vector<std::string>(heard.end() - std::ptrdiff_t(expected.said.size()), heard.end()), expected.said)
        << tag << " ended: " << g.board.fen();
    const std::vector<std::string> sounds = cues();
    if (!expected.played.empty()) {
      EXPECT_EQ(sounds.empty() ? "" : sounds.back(), expected.played.back());
    }
    return true;
  }
};

}  // namespace

TEST_F(ComputerGame, WholeGamesInEveryVariantAtTheCasualSetting) {
  int index = 0;
  for (const VariantChoice& variant : VARIANT_CHOICES) {
    SCOPED_TRACE(variant.tag);
    g.chessengine = {"standard", "not set", 1, ""};
    forget();
    const bool white = index++ % 2 == 0;
    int tries = 0;
    while (!play_to_the_end(variant.tag, white) && ++tries < 5) forget();
    EXPECT_LT(tries, 5) << "no game the keys could finish";
    if (HasFailure()) return;
    pump_events_until([this] { return menu_ready(); });
  }
}
