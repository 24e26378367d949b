// Typed moves as plain logic: a typed move does byte for byte what the same
// move by two Enters does, a typed drop what Ctrl+D does; refusals are said
// and change nothing; an ambiguous move asks which piece; the prompt's history.
#include "game/board/typed_entry.h"

#include <gtest/gtest.h>

#include "chess/board.h"
#include "game/board/move_entry.h"
#include "game/shell/variants.h"
#include "effects_recorder.h"

using namespace game;
using namespace chess;

namespace {

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// One side of a comparison: the state a command works on, a recorder for what comes out, and
// canned answers to the questions asked. type() and enter() both act on the same s and out, so two
// Games built alike, one driven by each, can be compared field by field.
struct Game {
  SharedState s;
  Recorder out;
  // The answer to any promotion question, whether the move was typed or entered, so both Games of
  // a comparison need the same value.
  PieceType promote_to = QUEEN;
  int promotions_asked = 0;
  std::vector<std::string> questions;  // "Which knight?|From b1.|From f3."
  // The entry picked in a "which piece" question, counted from 0. Left empty, it stands for a
  // question closed without an answer.
  std::optional<int> answer;

  // The results of variant_for_tag and from_fen are dereferenced unchecked, so a row needs a known
  // tag and a FEN its variant accepts.
  Game(const std::string& tag, const std::string& fen, bool white = true, bool online = false) {
    const auto v = variant_for_tag(tag);
    s.board = *Board::from_fen(fen, v->variant, v->chess960);
    s.gamemode = tag;
    // True when the player has White. With false and White to move, the player has to wait, which
    // is how the "not your turn" row works.
    s.wantturn = white;
    s.mode = online ? "online" : "offline";
  }
  // The returned function holds this Game's address and counts its calls, so the Game must outlive
  // it.
  PromotionChoice choose() {
    return [this](Piece, Square) {
      ++promotions_asked;
      return promote_to;
    };
  }
  // Types a move as the prompt would hand it over. A question about the piece is flattened into
  // one string, its entries after "|" marks, so a test can compare wording, entries and their
  // order at once.
  TypedResult type(const std::string& text) {
    return enter_typed_move(s, out, text, choose(), [this](const std::string& q, const std::vector<std::string>& e) {
      std::string asked = q;
      for (const std::string& entry : e) asked += "|" + entry;
      questions.push_back(asked);
      return answer;
    });
  }
  // Puts the cursor on the square and presses Enter there. The first call of a move picks the
  // piece up, the second puts it down, so the calls come in pairs and the cursor moves with them.
  EnterResult enter(const std::string& square) {
    const Square sq = parse_square(square);
    s.x = file_of(sq), s.y = rank_of(sq);
    return press_enter(s, out, choose());
  }
  // What stays when a command changes nothing.
  std::string state() const {
    // History and hand go in as counts only. A test that cares about the order of the hand has to
    // compare s.pieces itself.
    std::string all = s.board.fen() + " cursor " + std::to_string(s.x) + std::to_string(s.y) + " history " +
                      std::to_string(s.move_stack.size()) + " pieces " + std::to_string(s.pieces.size()) + " dropped " +
                      std::to_string(s.droppedpiece) + (s.source ? " picked up" : "");
    return all;
  }
};

}  // namespace

// The same move typed and entered with two Enters: every word, cue and line
// for the friend in the same order, the same history entry and position.
TEST(TypedMoves, DoWhatTheTwoPressMoveDoes) {
  // One move written both ways: typed as text, and as the from and to squares of the two presses.
  // The rows cover plain moves, captures, en passant, castling, promotion and moves that end the
  // game.
  struct Case {
    const char* tag;
    const char* fen;
    bool white;
    const char* typed;
    const char* from;
    const char* to;
    PieceType promotion;  // what the two-press move's question is answered
    int asked;            // promotion questions asked of the typed move
  } cases[] = {
      {"standard", START, true, "Nf3", "g1", "f3", QUEEN, 0},
      {"standard", START, true, "e2e4", "e2", "e4", QUEEN, 0},
      {"standard", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", true, "exd5", "e4", "d5", QUEEN, 0},
      {"standard", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", true, "exd6", "e5", "d6", QUEEN, 0},
      {"standard", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, "O-O", "e1", "g1", QUEEN, 0},
      {"standard", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", false, "o-o-o", "e8", "c8", QUEEN, 0},
      {"960", "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", true, "O-O-O", "g1", "b1", QUEEN, 0},
      {"standard", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", true, "axb8=N", "a7", "b8", KNIGHT, 0},
      {"standard", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", true, "a8", "a7", "a8", ROOK, 1},
      {"suicide", "8/P7/8/8/8/8/8/k7 w - - 0 1", true, "a8=K", "a7", "a8", KING, 0},
      {"atomic", "4k3/4q3/8/8/8/8/4R3/4K3 w - - 0 1", true, "Rxe7", "e2", "e7", QUEEN, 0},
      {"atomic", "rnbqkbnr/pppp1ppp/8/4p3/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 2", true, "Nxe5", "f3", "e5", QUEEN, 0},
      {"standard", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", true, "Ra8#", "a1", "a8", QUEEN, 0},
      {"crazyhouse", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR[] w KQkq - 0 2", true, "exd5", "e4", "d5", QUEEN,
       0},
      {"Three-check", "4k3/8/8/8/8/8/8/R3K3 w - - 1+3 0 1", true, "Ra8", "a1", "a8", QUEEN, 0},
      {"kinghill", "8/8/8/8/8/4K3/8/k7 w - - 0 1", true, "Kd4", "e3", "d4", QUEEN, 0},
  };
  for (const Case& c : cases) {
    // The online pass is there for the lines sent to the friend, which must agree as well as the
    // spoken words.
    for (bool online : {false, true}) {
      SCOPED_TRACE(std::string(c.tag) + " " + c.fen + " " + c.typed + (online ? " online" : " offline"));
      Game pressed(c.tag, c.fen, c.white, online), typed(c.tag, c.fen, c.white, online);
      pressed.promote_to = typed.promote_to = c.promotion;
      // The first press only picks the piece up. What it says has no counterpart in a typed move,
      // so the recorder is cleared before the second press and only the move itself is compared.
      ASSERT_EQ(pressed.enter(c.from), EnterResult::PickedUp);
      pressed.out.clear();
      const EnterResult by_enter = pressed.enter(c.to);
      const TypedResult by_typing = typed.type(c.typed);
      // A move that ends the game must say so in both ways. Rxe7 in atomic does: the blast on e7
      // reaches the king on e8. Nf3 from the start gives plain Moved.
      EXPECT_EQ(by_typing, by_enter == EnterResult::GameOver ? TypedResult::GameOver : TypedResult::Moved);
      EXPECT_EQ(typed.out.all, pressed.out.all);
      EXPECT_EQ(typed.s.move_stack, pressed.s.move_stack);
      EXPECT_EQ(typed.s.board.fen(), pressed.s.board.fen());
      EXPECT_EQ(typed.s.pieces, pressed.s.pieces);
      // "a8" leaves the piece open and asks once; "axb8=N" names it and must not ask.
      EXPECT_EQ(typed.promotions_asked, c.asked);
      // Two recorders that stayed empty would also be equal, so the comparison above needs this to
      // mean something.
      EXPECT_FALSE(typed.out.all.empty());
    }
  }
}

// Every refusal is one sentence and changes nothing: no cue, no line for the
// friend, no history, the same position, cursor and pieces in hand.
TEST(TypedMoves, RefusalsAreSaidAndChangeNothing) {
  // A typed text and the one sentence it must be answered with. The reasons differ from row to
  // row: wrong turn, unreachable square, empty square, a king left in check, unreadable text, and
  // the special rules of variants.
  struct Case {
    const char* tag;
    const char* fen;
    bool white;
    const char* typed;
    const char* said;
  } cases[] = {
      {"standard", START, false, "e5", "It is not your turn."},
      {"standard", START, true, "Nd4", "The knights on b1 and g1 cannot go to d4."},
      {"standard", START, true, "Qh5", "The queen on d1 cannot go to h5."},
      {"standard", START, true, "g1g3", "The knight on g1 cannot go to g3."},
      {"standard", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, "Ng3", "There is no piece that can go to g3."},
      {"standard", START, true, "e3e4", "There is no piece on e3."},
      {"standard", START, true, "e7e5", "The piece on e7 is not yours."},
      {"standard", "4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", true, "Nc3", "That move would leave your king in check."},
      {"standard", START, true, "hello", "That is not a move I can read: hello."},
      {"standard", START, true, "  Nz9 ", "That is not a move I can read: Nz9."},
      {"standard", START, true, "O-O", "You cannot castle king side now."},
      {"atomic", "4k3/8/8/8/8/8/4q3/4K3 w - - 0 1", true, "Kxe2", "That capture would blow up your own king."},
      {"suicide", "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", true, "Ke2", "You must capture when a capture is possible."},
      {"racingking", "8/8/8/8/8/k7/8/1R5K w - - 0 1", true, "Rb3", "In racing kings no move may give check."},
      {"standard", START, true, "N@f3", "There are no drops in this game."},
      {"crazyhouse", "4k3/8/8/8/8/8/8/4K3[] w - - 0 1", true, "N@f3", "You have not captured any pieces."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.typed);
    // Played online, so that a line sent to the friend by mistake would land in the recorder.
    Game game(c.tag, c.fen, c.white, true);
    // A cursor of 3 and 4 reads "cursor 34" in state(), so a refusal that moved it, say to the
    // typed square, would show.
    game.s.x = 3, game.s.y = 4;
    const std::string before = game.state();
    EXPECT_EQ(game.type(c.typed), TypedResult::Refused);
    // The whole record is compared, not just its last entry: a cue or a friend's line beside the
    // sentence would make it longer and fail.
    EXPECT_EQ(game.out.all, std::vector<std::string>{std::string("say ") + c.said});
    EXPECT_EQ(game.state(), before);
  }
}

// Knights on b1 and f3 both reach d2, so the text alone does not decide. The first try leaves the
// question open, the second picks an entry, both on the same Game.
TEST(TypedMoves, AnAmbiguousMoveAsksWhichPiece) {
  Game game("standard", "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", true, true);
  const std::string before = game.state();
  // The answer is still empty here, which gives Cancelled rather than Refused: nothing is said,
  // and the position stays as it was for the second try.
  EXPECT_EQ(game.type("Nd2"), TypedResult::Cancelled);  // the question left unanswered
  EXPECT_EQ(game.questions, std::vector<std::string>{"Which knight?|From b1.|From f3."});
  EXPECT_TRUE(game.out.all.empty());
  EXPECT_EQ(game.state(), before);

  // Entry 1 is "From f3.", since entries count from 0. The text is now in small letters, and "nd2"
  // must still be read as a knight move.
  game.answer = 1;
  EXPECT_EQ(game.type("nd2"), TypedResult::Moved);
  EXPECT_EQ(game.s.board.piece_at(parse_square("d2")), make_piece(WHITE, KNIGHT));
  EXPECT_EQ(game.s.board.piece_at(parse_square("f3")), NO_PIECE);
  EXPECT_EQ(game.s.move_stack, std::vector<std::string>{"white knight from f3 to d2"});

  // Two pawns that can take, then the promotion asked.
  Game pawns("standard", "1r2k3/P1P5/8/8/8/8/8/4K3 w - - 0 1");
  // Entry 0 is the pawn on a7. Both pawns can take the rook on b8, and "b8" alone is enough to
  // raise the question although it names neither a file nor a capture.
  pawns.answer = 0;
  pawns.promote_to = ROOK;
  EXPECT_EQ(pawns.type("b8"), TypedResult::Moved);
  EXPECT_EQ(pawns.questions, std::vector<std::string>{"Which pawn?|From a7.|From c7."});
  // The promotion is asked once, after the pawn is known, and not once per candidate.
  EXPECT_EQ(pawns.promotions_asked, 1);
  EXPECT_EQ(pawns.s.board.piece_at(parse_square("b8")), make_piece(WHITE, ROOK));
  // The pawn still on c7 shows that the one from a7 made the capture.
  EXPECT_EQ(pawns.s.board.piece_at(parse_square("c7")), make_piece(WHITE, PAWN));
}

// Blanks alone count as a prompt closed without a move: Cancelled with no sentence, where
// unreadable text would be Refused with one.
TEST(TypedMoves, NothingTypedIsNothingDone) {
  Game game("standard", START);
  EXPECT_EQ(game.type("   "), TypedResult::Cancelled);
  EXPECT_TRUE(game.out.all.empty());
}

// A typed drop is Ctrl+D on its square with its piece: the same words and
// lines, the same refusals in the same order, and the cursor stays put.
TEST(TypedMoves, ADropIsCtrlDOnItsSquare) {
  const char* fen = "4k3/8/8/8/8/8/8/4K3[N] w - - 0 1";
  Game typed("crazyhouse", fen, true, true), pressed("crazyhouse", fen, true, true);
  // The hand holds pieces in the colour they were captured in, black here, though White drops
  // them. The pawn stays behind, so the test can see that just the knight is used up.
  for (Game* game : {&typed, &pressed}) game->s.pieces = {make_piece(BLACK, PAWN), make_piece(BLACK, KNIGHT)};
  // The two cursors differ on purpose. Ctrl+D works on the cursor's square, so that Game stands on
  // f3; the typed drop names its square and starts from 0,0.
  typed.s.x = 0, typed.s.y = 0;
  pressed.s.x = file_of(parse_square("f3")), pressed.s.y = rank_of(parse_square("f3"));
  ASSERT_EQ(drop_refusal(pressed.s), std::nullopt);
  // Done by hand here, in the order a drop needs: ask whether it is refused, take the knight at
  // index 1 out of the hand, then drop it. The typed drop has to do these steps itself.
  pressed.s.pieces.erase(pressed.s.pieces.begin() + 1);
  ASSERT_TRUE(drop_piece(pressed.s, make_piece(BLACK, KNIGHT), pressed.out));
  EXPECT_EQ(typed.type("N@f3"), TypedResult::Dropped);
  EXPECT_EQ(typed.out.all, pressed.out.all);
  EXPECT_EQ(typed.s.board.fen(), pressed.s.board.fen());
  EXPECT_EQ(typed.s.pieces, std::vector<Piece>{make_piece(BLACK, PAWN)});
  // Still 0,0: the drop landed on f3 without taking the cursor there.
  EXPECT_EQ(typed.s.x, 0);
  EXPECT_EQ(typed.s.y, 0);

  // Refusals that depend on the drop just made, so they run on the same Game. "@f4" without a
  // letter means a pawn, and one is still in the hand, so only the drop already made stands in its
  // way.
  struct Case {
    const char* typed;
    const char* said;
  } refusals[] = {
      {"@f4", "You can only drop one piece per turn."},  // the knight is down already
  };
  for (const Case& c : refusals) {
    typed.out.clear();
    const std::string before = typed.state();
    EXPECT_EQ(typed.type(c.typed), TypedResult::Refused);
    EXPECT_EQ(typed.out.all, std::vector<std::string>{std::string("say ") + c.said});
    EXPECT_EQ(typed.state(), before);
  }

  // Refusals that need a turn without a drop so far. N@e1 meets the king's square, B@c4 a piece
  // that is not held, and the two pawn rows the last and the first rank.
  struct Fresh {
    const char* typed;
    const char* said;
  } fresh[] = {
      {"N@e1", "There is already a piece here."},
      {"B@c4", "You have no bishop to drop."},
      {"@d8", "A pawn cannot be placed on the first or last rank."},
      {"P@d1", "A pawn cannot be placed on the first or last rank."},
  };
  for (const Fresh& c : fresh) {
    SCOPED_TRACE(c.typed);
    // A new Game per row: after one drop the sentence about one piece per turn could hide the
    // reason being tested.
    Game game("crazyhouse", fen, true, true);
    game.s.pieces = {make_piece(BLACK, PAWN), make_piece(BLACK, KNIGHT)};
    game.s.x = 2, game.s.y = 5;
    const std::string before = game.state();
    // state() knows only how many pieces are held. A piece taken out for the check and put back at
    // the end would pass there, so the hand is copied and compared in order.
    const std::vector<Piece> held = game.s.pieces;
    EXPECT_EQ(game.type(c.typed), TypedResult::Refused);
    EXPECT_EQ(game.out.all, std::vector<std::string>{std::string("say ") + c.said});
    EXPECT_EQ(game.state(), before);
    EXPECT_EQ(game.s.pieces, held) << "in their order";
  }
}

// Under the drop rule Move the typed drop is the turn, as Ctrl+D's is.
TEST(TypedMoves, UnderTheDropRuleMoveADropIsTheTurn) {
  const char* fen = "4k3/8/8/8/8/8/8/4K3[Nn] w - - 0 1";
  Game typed("crazyhouse", fen, true, true), pressed("crazyhouse", fen, true, true);
  for (Game* game : {&typed, &pressed}) {
    // With this rule the drop passes the turn and enters the history, so the result expected is
    // Moved and not Dropped.
    game->s.drop_rule = DropRule::Move;
    game->s.pieces = {make_piece(BLACK, KNIGHT)};
  }
  pressed.s.x = file_of(parse_square("d6")), pressed.s.y = rank_of(parse_square("d6"));
  ASSERT_EQ(drop_refusal(pressed.s), std::nullopt);
  // The knight leaves the hand before drop_from_hand is called, as with drop_piece in the test
  // above.
  pressed.s.pieces.clear();
  ASSERT_EQ(drop_from_hand(pressed.s, make_piece(BLACK, KNIGHT), pressed.out), DropResult::Moved);
  EXPECT_EQ(typed.type("N@d6"), TypedResult::Moved);
  EXPECT_EQ(typed.out.all, pressed.out.all);
  EXPECT_EQ(typed.s.move_stack, pressed.s.move_stack);
  EXPECT_EQ(typed.s.board.fen(), pressed.s.board.fen());
  EXPECT_EQ(typed.s.board.side_to_move(), BLACK);

  typed.out.clear();
  // A knight is put back into the hand, so that the refusal comes from Black being on move and not
  // from having nothing to drop.
  typed.s.pieces = {make_piece(BLACK, KNIGHT)};
  const std::string before = typed.state();
  EXPECT_EQ(typed.type("N@f3"), TypedResult::Refused);
  EXPECT_EQ(typed.out.all, std::vector<std::string>{"say It is not your turn."});
  EXPECT_EQ(typed.state(), before);
}

// Eight texts go in and the five newest come out, latest first. The first "e4", "Nf3" and the
// blank lie further back, so "e4" appears once, at the place of its second typing.
TEST(TypedMoves, TheHistoryKeepsTheLastFiveMostRecentFirst) {
  TypedMoveHistory history;
  for (const char* typed : {"e4", "Nf3", " ", "Bc4", "O-O", "d4", "e4", "Qe2"}) history.add(typed);
  EXPECT_EQ(history.entries(), (std::vector<std::string>{"Qe2", "e4", "d4", "O-O", "Bc4"}));
}
