// Typed moves in the real window, by real key presses: the I key's prompt,
// a move, a refusal, Escape, the question of an ambiguous move, the missing
// promotion piece, a drop, the prompt's history, and a whole game against the
// computer played only with typed moves.
#include <X11/keysym.h>

#include <random>

#include "board_fixture.h"
#include "chess/san.h"
#include "chess/uci.h"
#include "effects_recorder.h"
#include "game/board/game_end.h"
#include "game/shell/move_prompt.h"
#include "typed_keys.h"

using namespace game;
using namespace game_test;

namespace {

const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The board window of the fixture, with the checks these tests share. The tests queue key steps in
// a KeyScript, run it, and then look at the game's state and at what was said.
struct TypedMoves : BoardScreen {
  // g.wantturn is true when the player has White, so this holds when the side to move is the
  // player's own.
  bool players_turn() const { return (g.board.side_to_move() == chess::WHITE) == g.wantturn; }
  // Compares whole lines, so a sentence contained in a longer one does not count.
  bool heard(const std::string& text) const {
    for (const std::string& s : said())
      if (s == text) return true;
    return false;
  }
  std::function<bool()> on_board() {
    return [this] { return board_has_focus(win); };
  }
};

}  // namespace

TEST_F(TypedMoves, AMoveTypedIsPlayedAndAnswered) {
  open(START);
  // What was said while the board opened is dropped, so the lines and cues counted below belong to
  // the typed move.
  forget();
  KeyScript keys;
  // This only queues steps; no key is pressed before run().
  type_move_keys(keys, main_window(), on_board(), "Nf3");
  // A step without a window or key just waits. Two history entries mean the player's move and the
  // computer's reply.
  keys.then("the computer answers", nullptr, [this] { return board_has_focus(win) && g.move_stack.size() == 2; });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_EQ(g.move_stack[0], "white knight from g1 to f3");
  const std::vector<std::string> heard = said();
  ASSERT_GE(heard.size(), 2u);
  // Only the first two lines are fixed. What follows depends on the computer's reply.
  EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 2),
            (std::vector<std::string>{"knight at g1 to f3.", "It is black's turn."}));
  EXPECT_EQ(cues().front(), "select.ogg");
  EXPECT_TRUE(grid_agrees());
}

TEST_F(TypedMoves, ARefusalIsSaidAndEscapeSaysNothing) {
  open(START);
  forget();
  KeyScript keys;
  type_move_keys(keys, main_window(), on_board(), "Qh5");
  keys.then("the refusal", nullptr, [this] { return board_has_focus(win) && said().size() == 1; });
  type_move_keys(
      keys, main_window(), [this] { return board_has_focus(win) && said().size() == 1; }, "e4", false);
  // The text was typed without Return, so the prompt is still up. Waiting for "e4" makes sure the
  // last key has arrived before Escape is pressed.
  keys.then(
      "Escape", [] { return open_prompt(); }, [] { return prompt_holds("e4"); }, XK_Escape);
  keys.then("back on the board", nullptr, [this] { return board_has_focus(win) && !open_prompt(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  // Handles events still waiting, so that a late sentence after Escape would be in said() when it
  // is compared.
  pump_events();
  EXPECT_EQ(said(), std::vector<std::string>{"The queen on d1 cannot go to h5."});
  EXPECT_TRUE(cues().empty());
  EXPECT_EQ(g.board.fen(), START);
  EXPECT_TRUE(g.move_stack.empty());
}

// "Nd2" with knights on b1 and f3: the list asks; Escape leaves it unsaid and
// undone, Down and Return take the second knight.
TEST_F(TypedMoves, AnAmbiguousMoveAsksWhichPieceInAList) {
  const char* fen = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
  open(fen);
  forget();
  auto question = []() -> wxTopLevelWindow* { return open_dialog<PieceQuestionDialog>(); };
  std::vector<std::string> asked;
  std::string name;
  // A condition that also takes notes: once the list has the focus, its entries and heading are
  // copied. The dialog is gone when the test compares them, so they have to be kept outside it.
  auto list_up = [&] {
    PieceQuestionDialog* d = open_dialog<PieceQuestionDialog>();
    if (!d || wxWindow::FindFocus() != d->bmenu) return false;
    asked = items_of(d->bmenu);
    name = d->bmenu->ColumnHeading().utf8_string();
    return true;
  };
  KeyScript keys;
  type_move_keys(keys, main_window(), on_board(), "Nd2");
  keys.then("Escape on the question", question, list_up, XK_Escape);
  // The board having the focus is not enough; the first question must be closed too, or the second
  // try could begin while it is still there.
  type_move_keys(
      keys, main_window(), [this] { return board_has_focus(win) && !open_dialog<PieceQuestionDialog>(); }, "Nd2");
  keys.then("Down to f3", question, list_up, XK_Down);
  // Return waits until Down has really moved to entry 1. Pressed too early it would choose the
  // knight on b1.
  keys.then(
      "Return on f3", question,
      [&] { return list_up() && open_dialog<PieceQuestionDialog>()->bmenu->FocusedItem() == 1; }, XK_Return);
  keys.then("the move", nullptr, [this] { return !g.move_stack.empty(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_EQ(name, "Which knight?");
  EXPECT_EQ(asked, (std::vector<std::string>{"From b1.", "From f3."}));
  EXPECT_EQ(g.move_stack.front(), "white knight from f3 to d2");
  // The first line said is already the move's, so neither the first prompt nor its closed question
  // left a line before it.
  EXPECT_EQ(said().front(), "knight at f3 to d2.") << "the cancelled question said nothing";
}

TEST_F(TypedMoves, APromotionWithoutItsPieceAsksIt) {
  open("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  forget();
  KeyScript keys;
  type_move_keys(keys, main_window(), on_board(), "a8");
  // Entry 1 of the promotion list is the knight, which the sentence checked below confirms.
  answer_by_keys<piecedialog>(keys, "promotion", 1);
  keys.then("the move", nullptr, [this] { return !g.move_stack.empty(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_TRUE(heard("The pawn at a8 has been promoted to a knight."));
}

TEST_F(TypedMoves, ADropTypedInCrazyhouse) {
  open("4k3/8/8/8/8/8/8/4K3[N] w - - 0 1", "crazyhouse");
  // The hand holds a captured black knight; on the board it must become a white one.
  g.pieces = {chess::make_piece(chess::BLACK, chess::KNIGHT)};
  forget();
  KeyScript keys;
  type_move_keys(keys, main_window(), on_board(), "N@f3");
  keys.then("dropped", nullptr, [this] { return board_has_focus(win) && !said().empty(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_EQ(g.board.piece_at(chess::parse_square("f3")), chess::make_piece(chess::WHITE, chess::KNIGHT));
  EXPECT_EQ(said(), std::vector<std::string>{"f3: white knight"});
  EXPECT_TRUE(g.pieces.empty());
  // f3 was named in the text, so the cursor has no reason to leave a1.
  EXPECT_TRUE(cursor_at("a1")) << "the cursor stays";
  EXPECT_TRUE(grid_agrees());
}

// Up recalls the typed moves, most recent first, and stops at the oldest;
// Down goes back to what was being typed.
TEST_F(TypedMoves, UpInThePromptRecallsTheLastMoves) {
  open(START);
  forget();
  // Makes a condition that holds after n refusals. Both moves here are refused, so the number of
  // sentences tells the script which prompt it has finished with.
  auto after = [this](std::size_t n) { return [this, n] { return board_has_focus(win) && said().size() == n; }; };
  auto prompt = []() -> wxTopLevelWindow* { return open_prompt(); };
  KeyScript keys;
  type_move_keys(keys, main_window(), on_board(), "Qh5");
  type_move_keys(keys, main_window(), after(1), "Ke2");
  // An unfinished text with no Return. It must survive the walk through the history and come back
  // at the end.
  type_move_keys(keys, main_window(), after(2), "d", false);
  // Each step checks what the key before it did, then presses its own. The prompt goes d, Ke2,
  // Qh5, stays on Qh5 at the third Up, then Ke2 and d on the way down. Refused moves are recalled
  // as well.
  keys.then(
          "Up", prompt, [] { return prompt_holds("d"); }, XK_Up)
      .then(
          "Up again", prompt, [] { return prompt_holds("Ke2"); }, XK_Up)
      .then(
          "Up at the oldest", prompt, [] { return prompt_holds("Qh5"); }, XK_Up)
      .then(
          "Down", prompt, [] { return prompt_holds("Qh5"); }, XK_Down)
      .then(
          "Down to the draft", prompt, [] { return prompt_holds("Ke2"); }, XK_Down)
      .then(
          "Escape", prompt, [] { return prompt_holds("d"); }, XK_Escape)
      .then("closed", nullptr, [this] { return board_has_focus(win) && !open_prompt(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_EQ(said(), (std::vector<std::string>{"The queen on d1 cannot go to h5.", "The king on e1 cannot go to e2."}));
}

// A whole game from the start against the built-in computer, every move of
// the player's typed: SAN with its capitals and marks, or coordinates.
TEST_F(TypedMoves, AWholeGameOnlyWithTypedMoves) {
  g.chessengine = {"standard", "not set", 1, ""};
  open(START);
  // A fixed seed gives the same row of random numbers in each run; which moves they pick still
  // depends on the computer's replies.
  std::mt19937 rng(20270103);
  int typed = 0;
  // One pass is one move of the player, so the limit is 300 typed moves, not 300 half-moves.
  for (int ply = 0; ply < 300 && board_shown(win); ++ply) {
    // The board may also close during the wait, when the computer's move ends the game. Waiting
    // for the player's turn alone would then run into the time limit.
    ASSERT_TRUE(pump_events_until([this] { return !board_shown(win) || (players_turn() && board_has_focus(win)); }))
        << "the computer did not answer";
    if (!board_shown(win)) break;
    ASSERT_TRUE(grid_agrees());
    // A mate when there is one, else a capture or any move, to reach an end.
    std::vector<chess::Move> moves, captures;
    for (chess::Move m : g.board.legal_moves()) {
      moves.push_back(m);
      if (g.board.is_capture(m)) captures.push_back(m);
      const std::string san = chess::to_san(g.board.position(), m);
      // A mating move replaces both lists, so whichever is drawn from below yields the mate. The
      // break on the next line keeps later moves from being added again.
      if (san.back() == '#') captures = moves = {m};
      if (san.back() == '#') break;
    }
    ASSERT_FALSE(moves.empty());
    // Without captures the random number is not even drawn. With some, about half the turns choose
    // among them, which thins the board out and brings an end nearer.
    const auto& from = !captures.empty() && rng() % 2 ? captures : moves;
    const chess::Move m = from[rng() % from.size()];
    // The third, sixth, ninth move and so on are typed as coordinates such as g1f3, the others as
    // SAN.
    const std::string text =
        typed % 3 == 2 ? chess::move_to_uci(g.board.position(), m) : chess::to_san(g.board.position(), m);
    // The computer may have answered before the script returns, so the last move on the board need
    // not be the player's. The count taken here is the index at which the typed move must stand.
    const std::size_t before = g.move_stack.size(), played = g.board.move_stack().size();
    KeyScript keys;
    type_move_keys(keys, main_window(), on_board(), text);
    // The move that ends the game may close the board, so that counts as played too.
    keys.then("played", nullptr, [&] { return !board_shown(win) || g.move_stack.size() > before; });
    ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck() << " in " << g.board.fen();
    ++typed;
    // Makes sure the index used on the next line exists.
    ASSERT_GT(g.board.move_stack().size(), played);
    EXPECT_EQ(g.board.move_stack()[played], m) << text;
  }
  ASSERT_TRUE(pump_events_until([this] { return !board_shown(win); })) << "no end after 300 moves";
  const chess::Outcome outcome = g.board.outcome();
  ASSERT_TRUE(outcome.over());
  // The same announcement is made into a recorder and compared with the last lines heard. Its
  // length is not fixed, so the tail is cut to the recorder's size, after a check that enough was
  // said.
  Recorder expected;
  announce_game_end(outcome, g.board.variant(), chess::WHITE, false, expected);
  const std::vector<std::string> heard = said();
  ASSERT_GE(heard.size(), expected.said.size());
  EXPECT_EQ(std::vector<std::string>(heard.end() - std::ptrdiff_t(expected.said.size()), heard.end()), expected.said);
  // The shortest loss for White is mate on Black's second move, so two typed moves are the least a
  // full game can have.
  EXPECT_GE(typed, 2) << "the fastest mate takes two moves";
}
