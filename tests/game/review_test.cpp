// Looking back through the game: every step says the move in the chosen style
// and shows the position it led to, the ends say so, no move is made
// meanwhile, and the game goes on underneath.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/board/move_entry.h"
#include "game/board/review.h"
#include "game/board/takeback.h"
#include "game/board/typed_entry.h"
#include "game/opponent/computer_move.h"
#include "game/shell/game_start.h"
#include "game_steps.h"
#include "online_player.h"

using namespace game;
using namespace chess;

namespace {

const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

const PromotionChoice QUEENS = [](Piece, Square) { return QUEEN; };

// A game played through the game's own entry points, with the position
// before and after each of its moves as the game had them at the time.
struct Game : OnlinePlayer {
  std::vector<std::string> before_move, after_move;

  Game(Variant v, const std::string& fen, const std::string& tag, bool white = true,
       DropRule rule = DropRule::Placement, const std::string& mode = "offline") {
    std::string why;
    auto board = Board::from_fen(fen, v, false, &why);
    EXPECT_TRUE(board) << fen << ": " << why;
    start_game(s, {mode, white, tag, board ? *board : Board(v), rule});
    for (PieceType type : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN})
      for (int n = s.board.position().pocket_count(s.player_colour(), type); n > 0; --n)
        s.pieces.push_back(make_piece(~s.player_colour(), type));
  }

  // A step as play_step reads it, keeping the positions around a move.
  void play(const std::string& step) {
    const std::size_t moves = s.board.move_stack().size();
    const std::string fen = s.board.fen();
    play_step(*this, step);
    if (s.board.move_stack().size() > moves) {
      before_move.push_back(fen);
      after_move.push_back(s.board.fen());
    }
  }
  void play_all(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) play(step);
  }
  // One key of looking back, and what it said.
  std::vector<std::string> key(void (*step)(SharedState&, Effects&)) {
    out.clear();
    step(s, out);
    return out.said;
  }
  // What the grid shows: the position after `ply` moves, the first one's start for 0.
  std::string expected_at(std::size_t ply) const { return ply == 0 ? before_move.front() : after_move[ply - 1]; }
};

using Texts = std::vector<std::string>;

struct Case {
  const char* name;
  Variant variant;
  const char* tag;
  const char* fen;
  DropRule rule;
  const char* mode;
  std::vector<std::string> steps;
  Texts in_sentences, in_short_algebraic;  // each move looked at, the first first
};

const Case CASES[] = {
    {"standard, against the computer",
     Variant::Standard,
     "standard",
     START,
     DropRule::Placement,
     "offline",
     {"e2e4", "c e7e5", "g1f3"},
     {"Move 1, white: pawn from e2 to e4.", "Move 1, black: pawn from e7 to e5.",
      "Move 2, white: knight from g1 to f3."},
     {"Move 1, white: pawn e4.", "Move 1, black: pawn e5.", "Move 2, white: knight f3."}},
    {"a capture giving check",
     Variant::Standard,
     "standard",
     "5k2/8/8/8/1q6/8/3Q4/4K3 w - - 0 9",
     DropRule::Placement,
     "offline",
     {"d2b4", "c f8g8"},
     {"Move 9, white: queen from d2 to b4, capturing a queen, check.", "Move 9, black: king from f8 to g8."},
     {"Move 9, white: queen takes b4, check.", "Move 9, black: king g8."}},
    {"castling both ways",
     Variant::Standard,
     "standard",
     "r3k2r/pppq1ppp/2n2n2/2bpp3/2BPP3/2N2N2/PPPQ1PPP/R3K2R w KQkq - 0 1",
     DropRule::Placement,
     "offline",
     {"e1g1", "c e8c8"},
     {"Move 1, white: king from e1 to g1, castling.", "Move 1, black: king from e8 to c8, castling."},
     {"Move 1, white: castles king side.", "Move 1, black: castles queen side."}},
    {"en passant",
     Variant::Standard,
     "standard",
     "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2",
     DropRule::Placement,
     "offline",
     {"e5d6", "c e8d7"},
     {"Move 2, white: pawn from e5 to d6, capturing the pawn on d5 en passant.", "Move 2, black: king from e8 to d7."},
     {"Move 2, white: pawn takes d6 en passant, the pawn on d5 is captured.", "Move 2, black: king d7."}},
    // The placement is no step of its own: the move after it is played from it.
    {"crazyhouse: a placement before the move",
     Variant::Crazyhouse,
     "crazyhouse",
     "4k3/8/8/8/8/8/8/4K3[PNBnb] w - - 0 1",
     DropRule::Placement,
     "offline",
     {"put n c3", "e1d1", "c e8d8", "put b c4", "d1e1"},
     {"Move 1, white: king from e1 to d1.", "Move 1, black: king from e8 to d8.", "Move 2, white: king from d1 to e1."},
     {"Move 1, white: king d1.", "Move 1, black: king d8.", "Move 2, white: king e1."}},
    {"crazyhouse: drops as moves",
     Variant::Crazyhouse,
     "crazyhouse",
     "4k3/8/8/8/8/8/8/4K3[NPPb] w - - 0 1",
     DropRule::Move,
     "offline",
     {"put n c3", "c b@c6", "e1d1"},
     {"Move 1, white: knight dropped on c3.", "Move 1, black: bishop dropped on c6.",
      "Move 2, white: king from e1 to d1."},
     {"Move 1, white: knight drops on c3.", "Move 1, black: bishop drops on c6.", "Move 2, white: king d1."}},
    {"online: the friend's moves",
     Variant::Standard,
     "standard",
     START,
     DropRule::Placement,
     "online",
     {"d2d4", "f g8f6", "c2c4", "f e7e6"},
     {"Move 1, white: pawn from d2 to d4.", "Move 1, black: knight from g8 to f6.",
      "Move 2, white: pawn from c2 to c4.", "Move 2, black: pawn from e7 to e6."},
     {"Move 1, white: pawn d4.", "Move 1, black: knight f6.", "Move 2, white: pawn c4.", "Move 2, black: pawn e6."}},
};

}  // namespace

// From the present back to the start and beyond, then forward to the present
// and beyond: each step's words and the position shown.
TEST(Review, EveryStepSaysItsMoveAndShowsThePositionAfterIt) {
  for (const Case& c : CASES)
    for (MoveStyle style : {MoveStyle::Sentences, MoveStyle::ShortAlgebraic}) {
      SCOPED_TRACE(std::string(c.name) + (style == MoveStyle::Sentences ? ", sentences" : ", short algebraic"));
      Game game(c.variant, c.fen, c.tag, true, c.rule, c.mode);
      game.s.options.move_style = style;
      game.play_all(c.steps);
      const Texts& moves = style == MoveStyle::Sentences ? c.in_sentences : c.in_short_algebraic;
      const std::size_t n = game.s.board.move_stack().size();
      ASSERT_EQ(moves.size(), n);
      const std::string present = game.s.board.fen();

      for (std::size_t ply = n; ply-- > 0;) {
        EXPECT_EQ(game.key(step_back), Texts{ply == 0 ? "The start of the game." : moves[ply - 1]}) << ply;
        EXPECT_EQ(looked_at(game.s), ply);
        EXPECT_EQ(shown_board(game.s).fen(), game.expected_at(ply)) << ply;
      }
      EXPECT_EQ(game.key(step_back), Texts{"This is the start of the game."});
      EXPECT_EQ(shown_board(game.s).fen(), game.expected_at(0));

      for (std::size_t ply = 1; ply < n; ++ply) {
        EXPECT_EQ(game.key(step_forward), Texts{moves[ply - 1]}) << ply;
        EXPECT_EQ(shown_board(game.s).fen(), game.expected_at(ply)) << ply;
      }
      // The step onto the present returns to the game.
      EXPECT_EQ(game.key(step_forward), (Texts{moves.back(), "This is the present position."}));
      EXPECT_EQ(looked_at(game.s), std::nullopt);
      EXPECT_EQ(&shown_board(game.s), &game.s.board);
      EXPECT_EQ(game.key(step_forward), Texts{"This is the present position."});
      EXPECT_EQ(game.s.board.fen(), present) << "looking back changed the game";
    }
}

TEST(Review, HomeAndEndAndAGameWithoutMoves) {
  Game game(Variant::Standard, START, "standard");
  EXPECT_EQ(game.key(step_back), Texts{"This is the start of the game."});
  EXPECT_EQ(game.key(to_start), Texts{"This is the start of the game."});
  EXPECT_EQ(game.key(step_forward), Texts{"This is the present position."});
  EXPECT_EQ(game.key(to_present), Texts{"This is the present position."});
  EXPECT_EQ(looked_at(game.s), std::nullopt);

  game.play_all({"e2e4", "c e7e5", "g1f3", "c b8c6"});
  EXPECT_EQ(game.key(to_start), Texts{"The start of the game."});
  EXPECT_EQ(shown_board(game.s).fen(), START);
  EXPECT_EQ(shown_last_move(game.s), (std::array<int, 2>{0, 0}));
  EXPECT_EQ(game.key(to_start), Texts{"This is the start of the game."});
  EXPECT_EQ(game.key(step_forward), Texts{"Move 1, white: pawn from e2 to e4."});
  EXPECT_EQ(shown_last_move(game.s), (std::array<int, 2>{int(parse_square("e2")), int(parse_square("e4"))}));
  EXPECT_EQ(game.key(to_present), Texts{"Back to the game."});
  EXPECT_EQ(shown_board(game.s).fen(), game.s.board.fen());
  EXPECT_EQ(shown_last_move(game.s), game.s.lastmove);
}

// Every way of entering a move says where the player is looking and changes
// nothing; the computer's move that arrives meanwhile is told and played,
// and the view stays.
TEST(Review, NoMoveWhileLookingBackAndTheGameGoesOn) {
  Game game(Variant::Crazyhouse, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R[Nn] w KQkq - 2 12", "crazyhouse");
  game.play_all({"f1c4", "c g8f6"});
  game.key(step_back);
  ASSERT_EQ(looked_at(game.s), 1u);
  const std::string shown = shown_board(game.s).fen(), present = game.s.board.fen();
  const Texts refusal{"You are looking at move 12. Press Control End to return to the game."};

  game.s.x = 4, game.s.y = 1;  // e2, the player's queen
  game.out.clear();
  EXPECT_EQ(press_enter(game.s, game.out, QUEENS), EnterResult::Refused);
  EXPECT_FALSE(game.s.source);
  EXPECT_EQ(game.out.said, refusal);
  EXPECT_EQ(enter_typed_move(game.s, game.out, "Qe2", QUEENS, {}), TypedResult::Refused);
  EXPECT_EQ(enter_typed_move(game.s, game.out, "N@d3", QUEENS, {}), TypedResult::Refused);
  EXPECT_EQ(drop_refusal(game.s), refusal[0]);
  EXPECT_EQ(game.out.said, (Texts{refusal[0], refusal[0], refusal[0]}));
  EXPECT_EQ(game.s.board.fen(), present);
  EXPECT_TRUE(game.out.sent.empty());

  game.key(to_start);
  game.out.clear();
  EXPECT_EQ(press_enter(game.s, game.out, QUEENS), EnterResult::Refused);
  EXPECT_EQ(game.out.said, Texts{"You are looking at the start of the game. Press Control End to return to the game."});

  // Back in the game the player moves; the computer's answer comes while the player looks back.
  game.key(to_present);
  game.play("d2d3");
  game.key(step_back);
  game.key(step_back);
  ASSERT_EQ(looked_at(game.s), 1u);
  ASSERT_EQ(shown_board(game.s).fen(), shown);
  game.out.clear();
  ASSERT_EQ(apply_computer_move(game.s, *game.s.board.parse_uci("d7d6"), game.out), ComputerMoveResult::Moved);
  EXPECT_EQ(game.out.said, (Texts{"pawn at d7 to d6.", "It is white's turn."}));
  EXPECT_EQ(looked_at(game.s), 1u);
  EXPECT_EQ(shown_board(game.s).fen(), shown);
  EXPECT_EQ(game.key(step_forward), Texts{"Move 12, black: knight from g8 to f6."});
  EXPECT_EQ(game.key(step_forward), Texts{"Move 13, white: pawn from d2 to d3."});
  EXPECT_EQ(game.key(step_forward), (Texts{"Move 13, black: pawn from d7 to d6.", "This is the present position."}));
}

// Online the friend's move arrives while the player looks back: it is told and
// played, and the view stays.
TEST(Review, TheFriendsMoveArrivesWhileThePlayerLooksBack) {
  Game game(Variant::Standard, START, "standard", true, DropRule::Placement, "online");
  game.play_all({"e2e4", "f e7e5", "g1f3"});
  game.key(step_back);
  game.key(step_back);
  ASSERT_EQ(looked_at(game.s), 1u);
  const std::string shown = shown_board(game.s).fen();
  game.out.clear();
  game.play("f b8c6");
  EXPECT_EQ(game.out.said, Texts{"It is your turn."});
  EXPECT_EQ(game.s.move_stack.back(), "black knight from b8 to c6");
  EXPECT_EQ(shown_board(game.s).fen(), shown);
  EXPECT_EQ(game.key(to_present), Texts{"Back to the game."});
  EXPECT_EQ(shown_board(game.s).fen(), "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
}

TEST(Review, ANewGameALoadedGameAndATakebackEndTheLookingBack) {
  Game game(Variant::Standard, START, "standard");
  game.play_all({"e2e4", "c e7e5", "g1f3", "c b8c6"});
  for (int i = 0; i < 3; ++i) game.key(step_back);
  ASSERT_EQ(looked_at(game.s), 1u);
  // Taken back beyond the position looked at, then other moves played: the
  // position looked at is gone, and the present is shown.
  ASSERT_TRUE(take_back(game.s, game.out));
  ASSERT_TRUE(take_back(game.s, game.out));
  EXPECT_EQ(looked_at(game.s), std::nullopt);
  game.play_all({"d2d4", "c d7d6"});
  EXPECT_EQ(looked_at(game.s), std::nullopt);
  EXPECT_EQ(&shown_board(game.s), &game.s.board);

  game.key(step_back);
  ASSERT_EQ(looked_at(game.s), 1u);
  start_game(game.s, {"offline", true, "standard", Board(), DropRule::Placement});
  EXPECT_EQ(looked_at(game.s), std::nullopt);

  // A loaded game starts where it was saved, its earlier moves known as text only.
  const Board saved =
      *Board::from_fen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", Variant::Standard);
  start_game(game.s, {"offline", true, "standard", saved, DropRule::Placement});
  game.s.move_stack = {"white pawn from e2 to e4", "black pawn from e7 to e5"};
  game.s.loaded_entries = 2;
  game.play_all({"g1f3"});
  EXPECT_EQ(game.key(step_back), Texts{"The position the game was loaded in."});
  EXPECT_EQ(shown_board(game.s).fen(), saved.fen());
  EXPECT_EQ(game.key(step_back), Texts{"This is the position the game was loaded in."});
  EXPECT_EQ(game.key(step_forward), (Texts{"Move 2, white: knight from g1 to f3.", "This is the present position."}));
}
