// Taking back the player's last turn against the computer: the whole game
// comes back as it was at the turn's start, in every variant, and the player
// hears which move went.
#include <gtest/gtest.h>

#include <sstream>

#include "chess/board.h"
#include "game/board/announcements.h"
#include "game/board/move_entry.h"
#include "game/board/takeback.h"
#include "game/opponent/computer_move.h"
#include "game/shell/game_start.h"
#include "game/shell/variants.h"
#include "effects_recorder.h"
#include "game_text.h"

using namespace game;
using namespace chess;

namespace {

struct Game {
  SharedState s;
  Recorder out;

  Game(Variant v, const std::string& fen, bool white = true, DropRule rule = DropRule::Placement) {
    std::string why;
    auto board = Board::from_fen(fen, v, false, &why);
    EXPECT_TRUE(board) << fen << ": " << why;
    std::string tag;
    for (const VariantChoice& row : VARIANT_CHOICES)
      if (row.variant == v && !row.chess960) tag = row.tag;
    start_game(s, {"offline", white, tag, board ? *board : Board(v), rule});
    // The lists follow the pockets, as a loaded game's do.
    for (Color c : {WHITE, BLACK})
      for (PieceType type : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN})
        for (int n = s.board.position().pocket_count(c, type); n > 0; --n)
          (c == s.player_colour() ? s.pieces : s.aipieces).push_back(make_piece(~c, type));
  }

  // One step of play: "e2e4" the player's move (with the promotion letter
  // when it promotes), "c e7e5" the computer's, "put n c3" the player's drop
  // or placement of a captured piece of that type, "c put" the computer's
  // placement before its move.
  void play(const std::string& step) {
    if (step == "c put") {
      const auto drop = choose_computer_drop(s);
      ASSERT_TRUE(drop) << step;
      make_computer_drop(s, *drop, out);
    } else if (step.rfind("c ", 0) == 0) {
      const auto m = s.board.parse_uci(step.substr(2));
      ASSERT_TRUE(m) << step;
      ASSERT_NE(apply_computer_move(s, *m, out), ComputerMoveResult::Unplayable) << step;
    } else if (step.rfind("put ", 0) == 0) {
      const PieceType type = type_of(piece_from_letter(step[4]));
      const Square to = parse_square(step.substr(6));
      s.x = file_of(to), s.y = rank_of(to);
      // As the dialog does: the piece is taken out of the list first.
      const std::vector<Piece> before = s.pieces;
      auto held = std::find_if(s.pieces.begin(), s.pieces.end(), [&](Piece p) { return type_of(p) == type; });
      ASSERT_NE(held, s.pieces.end()) << step;
      const Piece chosen = *held;
      s.pieces.erase(held);
      ASSERT_NE(drop_from_hand(s, chosen, out, &before), DropResult::Refused) << step;
    } else {
      const auto m = s.board.parse_uci(step);
      ASSERT_TRUE(m) << step;
      const Square from = m->from();
      s.source = Source{from, file_of(from), rank_of(from)};
      ASSERT_NE(play_player_move(s, out, *m, false, [](Piece, Square) { return QUEEN; }), EnterResult::Refused) << step;
    }
  }
  void play_all(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) play(step);
  }
  // Takes back, and gives what was said.
  std::vector<std::string> take_back() {
    out.clear();
    EXPECT_TRUE(game::take_back(s, out));
    return out.said;
  }
};

const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct Case {
  const char* name;
  Variant variant;
  const char* fen;
  bool white;
  DropRule rule;
  std::vector<std::string> before;  // played before the turn taken back
  std::vector<std::string> turn;    // the turn: the player's part, and any answer
  const char* in_sentences;         // what is heard in the game's own sentences
  const char* in_short_algebraic;
};

const Case CASES[] = {
    {"castling, answered by castling",
     Variant::Standard,
     "r3k2r/pppq1ppp/2n2n2/2bpp3/2BPP3/2N2N2/PPPQ1PPP/R3K2R w KQkq - 0 1",
     true,
     DropRule::Placement,
     {},
     {"e1g1", "c e8c8"},
     "Your move king at e1 to g1 has been taken back.",
     "Your move castles king side has been taken back."},
    {"en passant",
     Variant::Standard,
     "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2",
     true,
     DropRule::Placement,
     {},
     {"e5d6", "c e8d7"},
     "Your move pawn at e5 to d6 has been taken back.",
     "Your move pawn takes d6 en passant has been taken back."},
    {"promotion, not answered yet",
     Variant::Standard,
     "8/4P1k1/8/8/8/8/8/4K3 w - - 0 1",
     true,
     DropRule::Placement,
     {},
     {"e7e8q"},
     "Your move pawn at e7 to e8 has been taken back.",
     "Your move pawn e8 promotes to queen has been taken back."},
    {"black's move and the computer's answer",
     Variant::Standard,
     START,
     false,
     DropRule::Placement,
     {"c e2e4"},
     {"e7e5", "c g1f3"},
     "Your move pawn at e7 to e5 has been taken back.",
     "Your move pawn e5 has been taken back."},
    {"crazyhouse: capture of a promoted queen, and the answer's capture",
     Variant::Crazyhouse,
     "4k3/8/8/8/8/6P1/8/Rq~2K2n[] w - - 0 1",
     true,
     DropRule::Placement,
     {},
     {"a1b1", "c h1g3"},
     "Your move rook at a1 to b1 has been taken back.",
     "Your move rook takes b1 has been taken back."},
    {"crazyhouse: a placement before the move, the computer's placement and move",
     Variant::Crazyhouse,
     "4k3/8/8/8/8/8/8/4K3[PNBnb] w - - 0 1",
     true,
     DropRule::Placement,
     {},
     {"put n c3", "e1d1", "c put", "c e8d8"},
     "Your move king at e1 to d1 has been taken back.",
     "Your move king d1 has been taken back."},
    {"crazyhouse: a drop as the move",
     Variant::Crazyhouse,
     "4k3/8/8/8/8/8/8/4K3[NPPb] w - - 0 1",
     true,
     DropRule::Move,
     {},
     {"put n c3", "c B@c6"},
     "Your move knight dropped at c3 has been taken back.",
     "Your move knight drops on c3 has been taken back."},
    {"atomic explosion",
     Variant::Atomic,
     "4k3/8/8/3pn3/8/8/8/3RK3 w - - 0 1",
     true,
     DropRule::Placement,
     {},
     {"d1d5", "c e8e7"},
     "Your move rook at d1 to d5 has been taken back.",
     "Your move rook takes d5 has been taken back."},
    {"three-check: a check and the count",
     Variant::ThreeCheck,
     "rnbqkbnr/ppppp1pp/5p2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 3+3 0 2",
     true,
     DropRule::Placement,
     {},
     {"d1h5", "c g7g6"},
     "Your move queen at d1 to h5 has been taken back.",
     "Your move queen h5 has been taken back."},
};

}  // namespace

TEST(Takeback, TheWholeTurnComesBackAndTheMoveIsSaid) {
  for (const Case& c : CASES)
    for (MoveStyle style : {MoveStyle::Sentences, MoveStyle::ShortAlgebraic}) {
      SCOPED_TRACE(std::string(c.name) + (style == MoveStyle::Sentences ? ", sentences" : ", short algebraic"));
      Game game(c.variant, c.fen, c.white, c.rule);
      game.s.options.move_style = style;
      game.play_all(c.before);
      const std::string before = game_text(game.s);
      game.play_all(c.turn);
      ASSERT_NE(game_text(game.s), before) << "the turn changed nothing";
      EXPECT_EQ(game.take_back(),
                std::vector<std::string>{style == MoveStyle::Sentences ? c.in_sentences : c.in_short_algebraic});
      EXPECT_EQ(game_text(game.s), before);
      EXPECT_TRUE(game.s.board.is_consistent());
    }
}

TEST(Takeback, NothingToTakeBackAtTheStartOfAGameAndAfterANewOne) {
  Game game(Variant::Standard, START);
  EXPECT_FALSE(take_back(game.s, game.out));
  EXPECT_EQ(game.out.said, std::vector<std::string>{"There is no move to take back."});
  // A new game (and a loaded one, which starts as a new game does) forgets
  // the turns of the game before.
  game.play_all({"e2e4", "c e7e5"});
  start_game(game.s, {"offline", true, "standard", Board(), DropRule::Placement});
  const std::string fresh = game_text(game.s);
  game.out.clear();
  EXPECT_FALSE(take_back(game.s, game.out));
  EXPECT_EQ(game.out.said, std::vector<std::string>{"There is no move to take back."});
  EXPECT_EQ(game_text(game.s), fresh);
}

TEST(Takeback, TwiceInARowTakesBackTwoTurnsThenNothing) {
  Game game(Variant::Standard, START);
  const std::string start = game_text(game.s);
  game.play_all({"e2e4", "c e7e5"});
  const std::string after_one = game_text(game.s);
  game.play_all({"g1f3", "c b8c6"});
  // A piece picked up is put down by the takeback.
  game.s.x = 3, game.s.y = 1;
  ASSERT_EQ(press_enter(game.s, game.out, [](Piece, Square) { return QUEEN; }), EnterResult::PickedUp);
  EXPECT_EQ(game.take_back(), std::vector<std::string>{"Your move knight at g1 to f3 has been taken back."});
  EXPECT_EQ(game_text(game.s), after_one);
  EXPECT_EQ(game.take_back(), std::vector<std::string>{"Your move pawn at e2 to e4 has been taken back."});
  EXPECT_EQ(game_text(game.s), start);
  game.out.clear();
  EXPECT_FALSE(take_back(game.s, game.out));
  EXPECT_EQ(game_text(game.s), start);
}

TEST(Takeback, AfterAPlacementAloneThePlacementGoes) {
  // The rule Placement: the piece is on the board, the move not yet made.
  Game game(Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[PNBnb] w - - 0 1");
  const std::string before = game_text(game.s);
  game.play("put n c3");
  EXPECT_EQ(game.take_back(), std::vector<std::string>{"Your move knight dropped at c3 has been taken back."});
  EXPECT_EQ(game_text(game.s), before);
  // And the turn can start over with a placement.
  game.play_all({"put b d3", "e1d1"});
  EXPECT_EQ(game.take_back(), std::vector<std::string>{"Your move king at e1 to d1 has been taken back."});
  EXPECT_EQ(game_text(game.s), before);
}

TEST(Takeback, RepetitionCountsFromTheRestoredHistory) {
  // The start position twice, the position after Nf3 Nf6 twice: the turn
  // Ng1 Ng8 makes the start's third time, a draw. Taken back, the same two
  // moves draw again, and no earlier.
  Game game(Variant::Standard, START);
  game.play_all({"g1f3", "c g8f6", "f3g1", "c f6g8", "g1f3", "c g8f6"});
  const std::string before = game_text(game.s);
  game.play_all({"f3g1", "c f6g8"});
  ASSERT_EQ(game.s.board.outcome().reason, EndReason::Repetition);
  game.take_back();
  EXPECT_EQ(game_text(game.s), before);
  game.play("f3g1");
  EXPECT_FALSE(game.s.board.outcome().over()) << "the knight's return is the position's second time";
  game.play("c f6g8");
  EXPECT_EQ(game.s.board.outcome().reason, EndReason::Repetition);
}

TEST(Takeback, OnlyTheLatestTurnsAreKept) {
  Game game(Variant::Standard, START);
  for (int turn = 0; turn < int(TURNS_KEPT) + 5; ++turn) {
    game.s.lastmove = {turn, 0};
    note_turn_start(game.s);
  }
  ASSERT_EQ(game.s.turn_starts.size(), TURNS_KEPT);
  EXPECT_EQ(game.s.turn_starts.front().lastmove[0], 5);
  EXPECT_EQ(game.s.turn_starts.back().lastmove[0], int(TURNS_KEPT) + 4);
}
