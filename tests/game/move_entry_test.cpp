// The player's moves and drops as plain logic: what is said, played and sent,
// and what the position becomes.
#include <gtest/gtest.h>

#include <sstream>

#include "chess/board.h"
#include "game/board/announcements.h"
#include "game/board/move_entry.h"
#include "game/board/square_text.h"
#include "game/opponent/uci_dialogue.h"
#include "effects_recorder.h"

using namespace game;
using namespace chess;

namespace {

// Holds one game's state together with the recorder of its effects, so a test can press Enter on
// named squares and compare what came out. A move takes two presses: the first stores the
// picked-up piece in s.source, the second uses it and empties it again, whether the move is
// played, cancelled or invalid.
struct Game {
  SharedState s;
  // The tests read four lists from it. `all` keeps effects in the order they happened, each with
  // its say, play or send prefix; `said` and `played` hold the bare text or sound name; `sent`
  // keeps the "send " prefix and the closing newline.
  Recorder out;
  // Read when the promotion question is answered, so a test must set it before the put-down.
  PieceType promote_to = QUEEN;
  std::vector<Piece> asked;  // pawns the promotion question was asked for

  // `white` is the player's own colour, not the side to move, which comes from the FEN. With
  // `white` false and a FEN that has w to move, a press is refused as out of turn. The FEN must be
  // one that from_fen accepts, as its result is dereferenced at once.
  Game(Variant v, const std::string& fen, bool white, bool online = false, bool chess960 = false) {
    s.board = *Board::from_fen(fen, v, chess960);
    s.wantturn = white;
    s.mode = online ? "online" : "offline";
  }
  // Moves the cursor to the square and presses Enter there: "e4" gives x 4 and y 3, both counted
  // from zero. The same call picks up or puts down, depending on whether a piece is already held.
  EnterResult enter(const std::string& square) {
    const Square sq = parse_square(square);
    s.x = file_of(sq);
    s.y = rank_of(sq);
    return press_enter(s, out, [this](Piece pawn, Square) {
      // Keeping the pawn lets a test check that the question came exactly once and for a pawn of
      // the right colour.
      asked.push_back(pawn);
      return promote_to;
    });
  }
  // Picks up and puts down; records only the put-down.
  EnterResult move(const std::string& from, const std::string& to) {
    // An ASSERT macro returns without a value and so cannot be used in a function with a result. A
    // failed pick-up is therefore reported and the second press still goes ahead, with whatever
    // result that gives.
    EXPECT_EQ(enter(from), EnterResult::PickedUp) << from;
    out.clear();
    return enter(to);
  }
  // Cuts the FEN at its first space, leaving the pieces and, in Crazyhouse, the pocket in
  // brackets. Turn, castling rights and counters are left out, because the friend's board may
  // differ there after bare removals and placements.
  std::string placement() const { return s.board.fen().substr(0, s.board.fen().find(' ')); }
};

// A client that follows the catalogue and nothing else: it removes and sets
// pieces and plays "move" as the squares say.
std::string friend_placement(const Board& start, const std::vector<std::string>& lines) {
  // Works on its own copy, so the caller has to pass the position from before the move and not the
  // one the move has already changed.
  Board b = start;
  for (const std::string& line : lines) {
    // Spoken and played lines are passed over, and so is "quit", which carries no "send " prefix.
    if (line.rfind("send ", 0) != 0) continue;
    std::vector<std::string> f;
    // Drops the five characters of "send " in front and the newline at the end. "send remove|35\n"
    // has 15 characters, so 9 are kept, "remove|35", which splits into "remove" and "35".
    std::stringstream in(line.substr(5, line.size() - 6));
    for (std::string part; std::getline(in, part, '|');) f.push_back(part);
    // A removal names its square by index, rank times eight plus file: 35 is rank 4 and file 3,
    // which is d5.
    if (f[0] == "remove") b.remove_piece_at(std::stoi(f[1]));
    // A placement names file and rank separately, both from zero: "set|4|3|N" puts a white knight
    // on e4.
    if (f[0] == "set") b.set_piece_at(make_square(std::stoi(f[1]), std::stoi(f[2])), piece_from_letter(f[3][0]));
    if (f[0] == "move") {
      // Joining the two fields gives UCI text: "e2" and "e4" make "e2e4", and a drop's "N@" and
      // "e4" make "N@e4". Where that is no move on this board, the piece is simply carried across,
      // as for a promotion, whose line names no piece to promote to.
      auto m = b.parse_uci(f[1] + f[2]);
      EXPECT_TRUE(b.push(m ? *m : Move::make(parse_square(f[1]), parse_square(f[2])))) << line;
    }
  }
  return b.fen().substr(0, b.fen().find(' '));
}

// Also compared with fen() after refused and invalid moves, so it has to stay in exactly the form
// fen() writes, counters included.
const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace

// The games are online, so comparing the whole effect list with one spoken line also shows that
// the friend is sent nothing. In the first case e7 does hold the player's own pawn, yet the answer
// is about the turn: white is to move and the player has black.
TEST(MoveEntry, RefusalsLeaveEverythingAsItWas) {
  struct Case {
    bool white;
    const char* square;
    const char* said;
  } cases[] = {
      {false, "e7", "It is not your turn."},
      {true, "e4", "There is no piece here."},
      {true, "e7", "This is not your piece."},
  };
  for (const Case& c : cases) {
    Game game(Variant::Standard, START, c.white, true);
    EXPECT_EQ(game.enter(c.square), EnterResult::Refused);
    EXPECT_EQ(game.out.all, std::vector<std::string>{std::string("say ") + c.said}) << c.square;
    EXPECT_FALSE(game.s.source.has_value());
    EXPECT_EQ(game.s.board.fen(), START);
  }
}

TEST(MoveEntry, QuietMoveOnlineByteForByte) {
  Game game(Variant::Standard, START, true, true);
  ASSERT_EQ(game.enter("e2"), EnterResult::PickedUp);
  // The order is part of what is checked. On picking up, the friend gets the sound before the
  // sentence; on putting down, the sentence comes before the sound.
  EXPECT_EQ(game.out.all, (std::vector<std::string>{"say pawn selected.", "play select.ogg", "send play|select.ogg\n",
                                                    "send speak|Friend has picked up the pawn at e2.\n"}));
  // Stops the test here if nothing is held, since the next line reads through the optional.
  ASSERT_TRUE(game.s.source);
  EXPECT_EQ(game.s.source->square, parse_square("e2"));
  game.out.clear();
  // Set by hand as if a piece had already been dropped this turn. The finished move must bring it
  // back to 0, or the next turn would begin with its drop used up.
  game.s.droppedpiece = 1;
  ASSERT_EQ(game.enter("e4"), EnterResult::Moved);
  EXPECT_EQ(game.out.all,
            (std::vector<std::string>{"say pawn at e2 to e4.", "play select.ogg", "send speak|pawn at e2 to e4.\n",
                                      "send play|select.ogg\n", "send move|e2|e4\n", "say It is black's turn."}));
  EXPECT_EQ(game.s.move_stack, std::vector<std::string>{"white pawn from e2 to e4"});
  EXPECT_EQ(game.s.board.fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_FALSE(game.s.source);
  EXPECT_EQ(game.s.droppedpiece, 0);
}

// The counterpart of the online test: the same kind of quiet move is spoken in full, while the
// list of sent lines stays empty.
TEST(MoveEntry, OfflineSendsNothing) {
  Game game(Variant::Standard, START, true, false);
  game.move("g1", "f3");
  EXPECT_TRUE(game.out.sent.empty());
  EXPECT_EQ(game.out.said, (std::vector<std::string>{"knight at g1 to f3.", "It is black's turn."}));
}

TEST(MoveEntry, CancelAndInvalidPutThePieceBack) {
  Game game(Variant::Standard, START, true, true);
  // Putting the piece down on its own square is a cancel, not an invalid move, and has its own
  // result and wording.
  EXPECT_EQ(game.move("e2", "e2"), EnterResult::Cancelled);
  EXPECT_EQ(game.out.all, (std::vector<std::string>{"say Cancelled.", "play cancel.ogg", "send play|cancel.ogg\n",
                                                    "send speak|Friend canceled the move.\n"}));
  EXPECT_FALSE(game.s.source);
  // This pick-up only works because the cancel emptied the source; otherwise the first press would
  // count as a put-down. A pawn cannot go three squares, so the move is invalid. The friend gets
  // the same two lines as for a cancel, while the player hears the sentence without a sound.
  EXPECT_EQ(game.move("e2", "e5"), EnterResult::Invalid);
  EXPECT_EQ(game.out.all, (std::vector<std::string>{"say Invalid move, source cleared.", "send play|cancel.ogg\n",
                                                    "send speak|Friend canceled the move.\n"}));
  EXPECT_FALSE(game.s.source);
  EXPECT_EQ(game.s.board.fen(), START);
  EXPECT_TRUE(game.s.move_stack.empty());
  // The next Enter on a piece picks it up afresh.
  EXPECT_EQ(game.enter("d2"), EnterResult::PickedUp);
}

// The friend is told to empty d5, index 35, before the move line arrives, so on the friend's side
// the pawn moves to an empty square. The capture sound differs too: capture.ogg is played here and
// capture2.ogg is sent.
TEST(MoveEntry, CaptureIsToldKeptAndSent) {
  Game game(Variant::Standard, "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", true, true);
  ASSERT_EQ(game.move("e4", "d5"), EnterResult::Moved);
  EXPECT_EQ(game.out.all,
            (std::vector<std::string>{"say pawn at e4 to d5.", "play select.ogg", "send speak|pawn at e4 to d5.\n",
                                      "send play|select.ogg\n", "say pawn captured!", "play capture.ogg",
                                      "send speak|pawn captured!\n", "send play|capture2.ogg\n", "send remove|35\n",
                                      "send move|e4|d5\n", "say It is black's turn."}));
  EXPECT_EQ(game.s.move_stack.back(), "white pawn from e4 to d5 - captured pawn");
  // The list of captured pieces keeps the colour they had on the board, here black for a white
  // player.
  EXPECT_EQ(game.s.pieces, std::vector<Piece>{make_piece(BLACK, PAWN)});
}

TEST(MoveEntry, EnPassantTakesThePawnBesideIt) {
  const char* fen = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";
  Game game(Variant::Standard, fen, true, true);
  ASSERT_EQ(game.move("e5", "f6"), EnterResult::Moved);
  // The pawn taken stood beside the square moved to: its square is said, and sent to the friend.
  EXPECT_EQ(game.out.said, (std::vector<std::string>{"pawn at e5 to f6.", "The pawn on f5 is captured en passant.",
                                                     "It is black's turn."}));
  EXPECT_EQ(game.s.move_stack.back(), "white pawn from e5 to f6 - captured pawn on f5 en passant");
  // The removal must name 37, which is f5 (rank 4, file 5), and not f6, where the capturing pawn
  // lands. With f6 the friend's board would keep the captured pawn.
  const std::vector<std::string> sent_capture = {"send speak|The pawn on f5 is captured en passant.\n",
                                                 "send play|capture2.ogg\n", "send remove|37\n"};
  // Looks for the three lines next to each other and in this order, anywhere among those sent.
  EXPECT_NE(std::search(game.out.sent.begin(), game.out.sent.end(), sent_capture.begin(), sent_capture.end()),
            game.out.sent.end());
  EXPECT_EQ(game.s.board.piece_at(parse_square("f5")), NO_PIECE);
  EXPECT_EQ(game.s.pieces, std::vector<Piece>{make_piece(BLACK, PAWN)});
  EXPECT_EQ(friend_placement(*Board::from_fen(fen, Variant::Standard), game.out.sent), game.placement());
}

TEST(MoveEntry, AtomicCaptureDestroysTheCapturerLastForTheFriend) {
  // The knight takes the bishop on c8: knight b8 and queen d8 blow up with
  // it, the pawns beside the capture survive.
  Game game(Variant::Atomic, "rnbqkbnr/ppp2ppp/1N6/3pp3/8/8/PPPPPPPP/R1BQKBNR w KQkq - 0 1", true, true);
  // Taken before the move, because the friend's board has to start from the same position as the
  // player's.
  const Board before = game.s.board;
  ASSERT_EQ(game.move("b6", "c8"), EnterResult::Moved);
  // The order matters for a client that only follows the lines. The bishop on c8 (58), the knight
  // on b8 (57) and the queen on d8 (59) are removed first, so the move that follows is no capture
  // on the friend's board and sets off no explosion. The second removal of 58 then takes away the
  // white knight that has just arrived; sent before the move, it would leave that knight standing.
  const std::vector<std::string> expected_sent = {"send speak|knight at b6 to c8.\n",
                                                  "send play|select.ogg\n",
                                                  "send speak|bishop captured!\n",
                                                  "send play|capture2.ogg\n",
                                                  "send remove|58\n",
                                                  "send speak|The black knight at b8 has been destroyed!\n",
                                                  "send play|capture.ogg\n",
                                                  "send remove|57\n",
                                                  "send speak|The black queen at d8 has been destroyed!\n",
                                                  "send play|capture.ogg\n",
                                                  "send remove|59\n",
                                                  "send move|b6|c8\n",
                                                  "send speak|The white knight at c8 has been destroyed!\n",
                                                  "send play|capture.ogg\n",
                                                  "send remove|58\n"};
  EXPECT_EQ(game.out.sent, expected_sent);
  EXPECT_EQ(game.s.move_stack.back(),
            "white knight from b6 to c8 - captured bishop - explode knight at b8 - explode queen at d8"
            " - explode knight at c8");
  EXPECT_EQ(game.placement(), "r3kbnr/ppp2ppp/8/3pp3/8/8/PPPPPPPP/R1BQKBNR");
  // One sound for the bishop captured and one for each of the three pieces destroyed: the knight
  // on b8, the queen on d8 and the capturing knight itself.
  EXPECT_EQ(std::count(game.out.played.begin(), game.out.played.end(), "capture.ogg"), 4);
  // Pieces lost in the explosion are not added to the list; the bishop taken by the move itself
  // is.
  EXPECT_EQ(game.s.pieces, std::vector<Piece>{make_piece(BLACK, BISHOP)});
  EXPECT_EQ(friend_placement(before, game.out.sent), game.placement());
}

TEST(MoveEntry, CastlingEitherWayTheKingIsPutDown) {
  // What is heard and what is sent are kept apart because they can differ. In Chess960 a king put
  // down on the rook at h1 is announced as going to g1, while the line sent is b1|h1, the king
  // onto its rook. In standard chess both name the king's destination, even when the player chose
  // the rook's square.
  struct Case {
    Variant variant;
    bool chess960;
    const char* fen;
    bool white;
    const char* from;
    const char* put;        // where the player puts the king down
    const char* heard;      // the king's destination
    const char* sent_move;  // as UCI names it
    const char* placement;
  } cases[] = {
      {Variant::Standard, false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, "e1", "g1", "g1", "e1|g1",
       "r3k2r/8/8/8/8/8/8/R4RK1"},
      {Variant::Standard, false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, "e1", "h1", "g1", "e1|g1",
       "r3k2r/8/8/8/8/8/8/R4RK1"},
      {Variant::Standard, false, "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", false, "e8", "c8", "c8", "e8|c8",
       "2kr3r/8/8/8/8/8/8/R3K2R"},
      {Variant::Standard, false, "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", false, "e8", "a8", "c8", "e8|c8",
       "2kr3r/8/8/8/8/8/8/R3K2R"},
      // Chess960: king b1, rooks a1 and h1.
      // c1 is also a plain step of the king: that is what putting it there means.
      {Variant::Standard, true, "rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", true, "b1", "c1", "c1", "b1|c1",
       "rk5r/8/8/8/8/8/8/R1K4R"},
      {Variant::Standard, true, "rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", true, "b1", "a1", "c1", "b1|a1",
       "rk5r/8/8/8/8/8/8/2KR3R"},
      {Variant::Standard, true, "rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", true, "b1", "h1", "g1", "b1|h1",
       "rk5r/8/8/8/8/8/8/R4RK1"},
  };
  for (const Case& c : cases) {
    Game game(c.variant, c.fen, c.white, true, c.chess960);
    const Board before = game.s.board;
    ASSERT_EQ(game.move(c.from, c.put), EnterResult::Moved) << c.fen << " " << c.put;
    EXPECT_EQ(game.out.said[0], std::string("king at ") + c.from + " to " + c.heard + ".") << c.put;
    EXPECT_EQ(game.s.move_stack.back(),
              std::string(c.white ? "white" : "black") + " king from " + c.from + " to " + c.heard);
    EXPECT_EQ(game.placement(), c.placement) << c.fen << " " << c.put;
    EXPECT_NE(std::find(game.out.sent.begin(), game.out.sent.end(), std::string("send move|") + c.sent_move + "\n"),
              game.out.sent.end());
    // The copy keeps the Chess960 setting of the game, so a king sent onto its own rook is read as
    // castling here too, with both king and rook ending on their castled squares.
    EXPECT_EQ(friend_placement(before, game.out.sent), game.placement()) << c.put;
  }
}

// Two games start from one position because the two put-downs must give different results: g1
// leaves the rook on h1, while h1 brings the king to g1 and the rook to f1.
TEST(MoveEntry, Chess960KingStepIsNotCastling) {
  // King f1 and rook h1: g1 is a plain king step, castling is the king onto h1.
  Game game(Variant::Standard, "4k3/8/8/8/8/8/8/5K1R w H - 0 1", true, false, true);
  ASSERT_EQ(game.move("f1", "g1"), EnterResult::Moved);
  EXPECT_EQ(game.placement(), "4k3/8/8/8/8/8/8/6KR");
  Game castle(Variant::Standard, "4k3/8/8/8/8/8/8/5K1R w H - 0 1", true, false, true);
  ASSERT_EQ(castle.move("f1", "h1"), EnterResult::Moved);
  EXPECT_EQ(castle.placement(), "4k3/8/8/8/8/8/8/5RK1");
}

TEST(MoveEntry, PromotionToEachPieceForBothColours) {
  for (bool white : {true, false})
    for (PieceType t : {ROOK, KNIGHT, BISHOP, QUEEN}) {
      // A pawn each stays on, so no promotion leaves too little material to win.
      const char* fen = white ? "k7/4P3/8/8/8/8/7p/7K w - - 0 1" : "7k/7P/8/8/8/8/4p3/K7 b - - 0 1";
      Game game(Variant::Standard, fen, white, true);
      game.promote_to = t;
      const Board before = game.s.board;
      // White promotes on e8 and black on e1, so every piece type is tried from both sides, with
      // the player's colour and the side to move matching the FEN.
      ASSERT_EQ(game.move(white ? "e7" : "e2", white ? "e8" : "e1"), EnterResult::Moved);
      const Piece promoted = make_piece(white ? WHITE : BLACK, t);
      // The index the friend is told to empty: e8 is 7 * 8 + 4 = 60 and e1 is 0 * 8 + 4 = 4.
      const std::string square = white ? "e8" : "e1", index = white ? "60" : "4";
      EXPECT_EQ(game.asked, std::vector<Piece>{make_piece(white ? WHITE : BLACK, PAWN)});
      EXPECT_EQ(game.s.board.piece_at(parse_square(square)), promoted);
      const std::string sentence = "The pawn at " + square + " has been promoted to a " + piece_name(promoted) + ".";
      EXPECT_EQ(game.out.said,
                (std::vector<std::string>{"pawn at " + std::string(white ? "e7" : "e2") + " to " + square + ".",
                                          sentence, white ? "It is black's turn." : "It is white's turn."}));
      EXPECT_EQ(game.out.played, (std::vector<std::string>{"select.ogg", "promotion.ogg"}));
      // The move line has no promotion letter, so the friend's pawn first arrives as a pawn. It is
      // then removed and the new piece set on the same square. The removal and the placement must
      // therefore come after the move, or the pawn would land on the new piece.
      const std::vector<std::string> tail(game.out.sent.end() - 5, game.out.sent.end());
      EXPECT_EQ(tail, (std::vector<std::string>{
                          "send move|" + std::string(white ? "e7" : "e2") + "|" + square + "\n",
                          "send play|promotion.ogg\n", "send speak|" + sentence + "\n", "send remove|" + index + "\n",
                          "send set|4|" + std::string(white ? "7" : "0") + "|" + piece_letter(promoted) + "\n"}));
      // The position holds the promotion itself.
      ASSERT_FALSE(game.s.board.move_stack().empty());
      EXPECT_EQ(game.s.board.move_stack().back().promotion_type(), t);
      // Shows that the three steps, move, remove and set, end in the same pieces as the player's
      // real promotion.
      EXPECT_EQ(friend_placement(before, game.out.sent), game.placement());
    }
}

TEST(MoveEntry, PromotionInCrazyhouseAndSuicide) {
  Game zh(Variant::Crazyhouse, "8/4P3/8/8/8/8/k7/4K3[] w - - 0 1", true);
  zh.move("e7", "e8");
  // The new queen must be marked as promoted, since Crazyhouse gives it back as a pawn when it is
  // captured.
  EXPECT_NE(zh.s.board.position().promoted_pieces() & square_bb(parse_square("e8")), 0u);
  Game suicide(Variant::Suicide, "8/4P3/8/8/8/8/k7/8 w - - 0 1", true);
  // Suicide chess lets a pawn become a king, so the answer has to reach the board unchanged.
  suicide.promote_to = KING;
  suicide.move("e7", "e8");
  EXPECT_EQ(suicide.s.board.piece_at(parse_square("e8")), make_piece(WHITE, KING));
}

TEST(MoveEntry, CrazyhouseCapturesGoToTheListAndThePocket) {
  // The white queen on d5 was a pawn: taken, it goes to the pocket as a pawn.
  Game game(Variant::Crazyhouse, "4k3/8/4p3/3Q~4/8/8/8/4K3[] b - - 0 1", false);
  ASSERT_EQ(game.move("e6", "d5"), EnterResult::Moved);
  EXPECT_EQ(game.s.pieces, std::vector<Piece>{make_piece(WHITE, PAWN)});
  EXPECT_EQ(game.s.board.position().pocket_count(BLACK, PAWN), 1);
}

// After a move that ends the game the player hears the move, then its end
// alone: no check and no turn line between them, nothing after them.
TEST(MoveEntry, EveryWayTheGameEndsIsToldTruthfully) {
  // The suicide stalemates differ by the pieces left: two white against three black wins for
  // white, three against two loses, and one against one is a draw. In the fifty-move case the
  // counter stands at 99 half-moves and the king's step makes it 100.
  struct Case {
    Variant variant;
    const char* fen;
    const char* from;
    const char* to;
    std::vector<std::string> said;
    std::vector<std::string> played;
    // The last lines the friend gets, told from the other side. A win here sends lose.ogg; a loss
    // sends win.ogg and "You win!"; a draw sends its sentence and no sound. "quit" closes the list
    // each time.
    std::vector<std::string> sent_at_end;
  } cases[] = {
      {Variant::Standard,
       "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
       "a1",
       "a8",
       {"rook at a1 to a8.", "Checkmate!", "You win!"},
       {"select.ogg", "win.ogg"},
       {"send speak|Checkmate!\n", "send play|lose.ogg\n", "quit\n"}},
      {Variant::KingOfTheHill,
       "4k3/8/8/8/8/4K3/8/8 w - - 0 1",
       "e3",
       "d4",
       {"king at e3 to d4.", "The king has reached the centre.", "You win!"},
       {"select.ogg", "win.ogg"},
       {"send speak|The king has reached the centre.\n", "send play|lose.ogg\n", "quit\n"}},
      {Variant::Atomic,
       "4k3/4p3/8/8/8/8/8/4RK2 w - - 0 1",
       "e1",
       "e7",
       {"rook at e1 to e7.", "pawn captured!", "The black king at e8 has been destroyed!",
        "The white rook at e7 has been destroyed!", "The king has exploded!", "You win!"},
       {"select.ogg", "capture.ogg", "capture.ogg", "capture.ogg", "win.ogg"},
       {"send speak|The white rook at e7 has been destroyed!\n", "send play|capture.ogg\n", "send remove|52\n",
        "send speak|The king has exploded!\n", "send play|lose.ogg\n", "quit\n"}},
      {Variant::ThreeCheck,
       "4k3/8/8/8/8/8/8/R5K1 w - - 1+3 0 1",
       "a1",
       "a8",
       {"rook at a1 to a8.", "The third check has been given!", "You win!"},
       {"select.ogg", "win.ogg"},
       {"send move|a1|a8\n", "send speak|The third check has been given!\n", "send play|lose.ogg\n", "quit\n"}},
      {Variant::Suicide,
       "8/8/8/p7/8/8/8/R7 w - - 0 1",
       "a1",
       "a5",
       {"rook at a1 to a5.", "pawn captured!", "No pieces are left.", "You lose!"},
       {"select.ogg", "capture.ogg", "lose.ogg"},
       {"send speak|No pieces are left.\n", "send play|win.ogg\n", "send speak|You win!\n", "quit\n"}},
      // Suicide's stalemate is decided by the pieces left: fewer wins, as many draw.
      {Variant::Suicide,
       "8/8/7p/p6p/7P/P7/8/8 w - - 0 1",
       "a3",
       "a4",
       {"pawn at a3 to a4.", "Stalemate: the side with fewer pieces wins.", "You win!"},
       {"select.ogg", "win.ogg"},
       {"send speak|Stalemate: the side with fewer pieces wins.\n", "send play|lose.ogg\n", "quit\n"}},
      {Variant::Suicide,
       "8/8/8/p6p/7P/P6P/8/8 w - - 0 1",
       "a3",
       "a4",
       {"pawn at a3 to a4.", "Stalemate: the side with fewer pieces wins.", "You lose!"},
       {"select.ogg", "lose.ogg"},
       {"send speak|Stalemate: the side with fewer pieces wins.\n", "send play|win.ogg\n", "send speak|You win!\n",
        "quit\n"}},
      {Variant::Suicide,
       "8/8/8/p7/8/P7/8/8 w - - 0 1",
       "a3",
       "a4",
       {"pawn at a3 to a4.", "Stalemate: both sides have the same number of pieces.", "The game is a draw."},
       {"select.ogg"},
       {"send speak|Stalemate: both sides have the same number of pieces.\n", "send speak|The game is a draw.\n",
        "quit\n"}},
      {Variant::Standard,
       "7k/8/8/6Q1/8/8/8/K7 w - - 0 1",
       "g5",
       "g6",
       {"queen at g5 to g6.", "Stalemate.", "The game is a draw."},
       {"select.ogg"},
       {"send speak|Stalemate.\n", "send speak|The game is a draw.\n", "quit\n"}},
      {Variant::Standard,
       "8/8/8/8/8/8/1n6/K6k w - - 0 1",
       "a1",
       "b2",
       {"king at a1 to b2.", "knight captured!", "Neither side has enough material to win.", "The game is a draw."},
       {"select.ogg", "capture.ogg"},
       {"send speak|Neither side has enough material to win.\n", "send speak|The game is a draw.\n", "quit\n"}},
      {Variant::Standard,
       "4k3/8/8/8/8/8/8/4K2R w - - 99 80",
       "e1",
       "d1",
       {"king at e1 to d1.", "Fifty moves have been played without a capture or a pawn move.", "The game is a draw."},
       {"select.ogg"},
       {"send speak|Fifty moves have been played without a capture or a pawn move.\n",
        "send speak|The game is a draw.\n", "quit\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Game game(c.variant, c.fen, true, true);
    // The result has to be GameOver and not Moved, so the caller can tell that no further turn
    // follows.
    ASSERT_EQ(game.move(c.from, c.to), EnterResult::GameOver);
    EXPECT_EQ(game.out.said, c.said);
    EXPECT_EQ(game.out.played, c.played);
    // Must come before the next line, which counts back from the end and would step outside the
    // list if fewer lines had been sent.
    ASSERT_GE(game.out.sent.size(), c.sent_at_end.size());
    const std::vector<std::string> end(game.out.sent.end() - c.sent_at_end.size(), game.out.sent.end());
    EXPECT_EQ(end, c.sent_at_end);
  }
}

// Three-check is scored in checks: the player hears each check given counted.
TEST(MoveEntry, ThreeCheckCountsThePlayersChecks) {
  struct Case {
    // The numbers before the move counters are the checks each side still has to give, white's
    // first. "2+3" means white has given one already, so the next is the second of three; "3+2"
    // says the same of black. The last case moves the rook to a7, where it gives no check and none
    // is counted.
    const char* fen;
    bool white;
    const char* from;
    const char* to;
    std::vector<std::string> said;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/R5K1 w - - 3+3 0 1",
       true,
       "a1",
       "a8",
       {"rook at a1 to a8.", "Check, the first of three.", "It is black's turn."}},
      {"4k3/8/8/8/8/8/8/R5K1 w - - 2+3 0 1",
       true,
       "a1",
       "a8",
       {"rook at a1 to a8.", "Check, the second of three.", "It is black's turn."}},
      {"r5k1/8/8/8/8/8/8/4K3 b - - 3+2 0 1",
       false,
       "a8",
       "a1",
       {"rook at a8 to a1.", "Check, the second of three.", "It is white's turn."}},
      {"4k3/8/8/8/8/8/8/R5K1 w - - 3+3 0 1", true, "a1", "a7", {"rook at a1 to a7.", "It is black's turn."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Game game(Variant::ThreeCheck, c.fen, c.white, true);
    ASSERT_EQ(game.move(c.from, c.to), EnterResult::Moved);
    EXPECT_EQ(game.out.said, c.said);
    // The friend counts the check on its own side: it is not sent.
    for (const std::string& line : game.out.sent) EXPECT_EQ(line.find("Check"), std::string::npos) << line;
  }
  // Elsewhere a check given by the player is not spoken, as before.
  Game standard(Variant::Standard, "4k3/8/8/8/8/8/8/R5K1 w - - 0 1", true);
  ASSERT_EQ(standard.move("a1", "a8"), EnterResult::Moved);
  EXPECT_EQ(standard.out.said, (std::vector<std::string>{"rook at a1 to a8.", "It is black's turn."}));
}

TEST(MoveEntry, ThreefoldRepetitionEndsTheGame) {
  Game game(Variant::Standard, START, true);
  // These eight moves go straight to the board and not through press_enter, so nothing is
  // announced for them. The position after the knight's move to f3 arises after the first move and
  // after the fifth, and the move entered below makes it the third time. White is to move again by
  // then, as the player's colour requires.
  for (const char* uci : {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"})
    ASSERT_TRUE(game.s.board.push(*game.s.board.parse_uci(uci)));
  ASSERT_EQ(game.move("g1", "f3"), EnterResult::GameOver);
  EXPECT_EQ(std::vector<std::string>(game.out.said.end() - 2, game.out.said.end()),
            (std::vector<std::string>{"The same position has occurred three times.", "The game is a draw."}));
}

TEST(Drops, RefusalsInTheirOrder) {
  Game game(Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[N] w - - 0 1", true, true);
  // Three reasons to refuse hold or are set up on this square, and each step takes away the one
  // just reported so that the next can show. The first one looks at the list of captured pieces,
  // not at the pocket, which already holds a knight.
  game.s.x = 4, game.s.y = 0;  // on the white king
  EXPECT_EQ(drop_refusal(game.s), "You have not captured any pieces.");
  game.s.pieces = {make_piece(BLACK, KNIGHT)};
  game.s.droppedpiece = 1;
  EXPECT_EQ(drop_refusal(game.s), "You can only drop one piece per turn.");
  game.s.droppedpiece = 0;
  EXPECT_EQ(drop_refusal(game.s), "There is already a piece here.");
  game.s.y = 3;
  EXPECT_EQ(drop_refusal(game.s), std::nullopt);
}

TEST(Drops, APlacementOfThePlayersColourThatKeepsTheTurn) {
  Game game(Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[N] w - - 0 1", true, true);
  game.s.x = 4, game.s.y = 3;
  // The piece is passed in the colour it was captured in, black, and lands as the player's own
  // white knight. Under this rule it is a placement and not a turn: the pocket is used up and the
  // drop counted, but the side to move and the history stay, and no sound is played.
  ASSERT_TRUE(drop_piece(game.s, make_piece(BLACK, KNIGHT), game.out));
  EXPECT_EQ(game.s.board.piece_at(parse_square("e4")), make_piece(WHITE, KNIGHT));
  EXPECT_EQ(game.s.board.position().pocket_count(WHITE, KNIGHT), 0);
  EXPECT_EQ(game.s.board.side_to_move(), WHITE);
  EXPECT_EQ(game.s.droppedpiece, 1);
  EXPECT_TRUE(game.s.move_stack.empty());
  EXPECT_TRUE(game.out.played.empty());
  EXPECT_EQ(game.out.sent,
            (std::vector<std::string>{"send speak|Friend places a knight at 4, 3.\n", "send set|4|3|N\n"}));
  // After the next move a drop is allowed again.
  ASSERT_EQ(game.move("e1", "d1"), EnterResult::Moved);
  EXPECT_EQ(game.s.droppedpiece, 0);
}

// A pawn has no place on the first or last rank, for either colour; any other
// piece may go there. A refused drop is only said: the board, the pocket and
// the turn's drop stay as they were, and the friend hears nothing.
TEST(Drops, NoPawnOnTheFirstOrLastRank) {
  const char* refusal = "A pawn cannot be placed on the first or last rank.";
  struct Case {
    bool white;
    PieceType type;
    const char* square;
    bool placed;
  } cases[] = {
      {true, PAWN, "d1", false},  {true, PAWN, "d8", false},   {false, PAWN, "d1", false}, {false, PAWN, "d8", false},
      {true, KNIGHT, "d8", true}, {false, KNIGHT, "d1", true}, {true, PAWN, "d2", true},   {false, PAWN, "d7", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.white ? "white " : "black ") + piece_name(make_piece(WHITE, c.type)) + " to " +
                 c.square);
    // The pocket holds both a pawn and a knight of the player's colour, so a refusal can only come
    // from the rank and not from a piece that is lacking.
    Game game(Variant::Crazyhouse, c.white ? "4k3/8/8/8/8/8/8/4K3[PN] w - - 0 1" : "4k3/8/8/8/8/8/8/4K3[pn] b - - 0 1",
              c.white, true);
    const Piece captured = make_piece(c.white ? BLACK : WHITE, c.type);
    const Square square = parse_square(c.square);
    game.s.x = file_of(square), game.s.y = rank_of(square);
    const std::string before = game.s.board.fen();
    EXPECT_EQ(drop_piece(game.s, captured, game.out), c.placed);
    if (c.placed) {
      EXPECT_EQ(game.s.board.piece_at(square), make_piece(c.white ? WHITE : BLACK, c.type));
      EXPECT_EQ(game.s.droppedpiece, 1);
      // The checks below are for refused drops and would fail for one that was placed.
      continue;
    }
    EXPECT_EQ(placement_refusal(game.s, captured), refusal);
    EXPECT_EQ(game.out.all, std::vector<std::string>{std::string("say ") + refusal});
    EXPECT_EQ(game.s.board.fen(), before);
    // The list was empty before the call, so the single entry shows that the refused drop put the
    // piece there.
    EXPECT_EQ(game.s.pieces, std::vector<Piece>{captured}) << "given back";
    EXPECT_EQ(game.s.droppedpiece, 0);
  }
}

TEST(Drops, APieceThePocketLacksIsGivenBack) {
  // With the pocket empty the placement fails, although the square is free and the turn is right.
  // The piece must then be in the list again, or the player would lose it.
  Game game(Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[] w - - 0 1", true);
  game.s.x = 4, game.s.y = 3;
  EXPECT_FALSE(drop_piece(game.s, make_piece(BLACK, KNIGHT), game.out));
  EXPECT_EQ(game.s.pieces, std::vector<Piece>{make_piece(BLACK, KNIGHT)});
  EXPECT_EQ(game.s.board.piece_at(parse_square("e4")), NO_PIECE);
}

// Shift+C's count, one check and many, none on either side.
TEST(Announcements, TheCountOfChecksGiven) {
  // These are checks already given, unlike the remaining ones in a FEN. The noun follows white's
  // number, "1 check" but "2 checks", and black's number stands alone. Zero is "no checks" for
  // white and "none" for black, and two zeros have a sentence of their own.
  const struct {
    int white, black;
    const char* said;
  } cases[] = {
      {0, 0, "No checks have been given."},
      {1, 2, "White has given 1 check, black 2."},
      {2, 0, "White has given 2 checks, black none."},
      {0, 1, "White has given no checks, black 1."},
      {3, 1, "White has given 3 checks, black 1."},
  };
  for (const auto& c : cases) EXPECT_EQ(check_count_sentence(c.white, c.black), c.said) << c.white << "+" << c.black;
}

// Under the drop rule Move the drop is the player's turn: the rules library's
// drop, told, cued, kept and sent as a move, the turn passed, and an engine
// told it as a move of its position line.
TEST(DropsAsMoves, ADropIsTheTurnByteForByte) {
  const char* fen = "4k3/8/8/8/8/8/8/4K3[N] w - - 0 1";
  Game game(Variant::Crazyhouse, fen, true, true);
  game.s.drop_rule = DropRule::Move;
  game.s.x = 4, game.s.y = 3;
  game.s.source = Source{4, 4, 0};  // a piece picked up before is put back
  // The pocket holds a knight, but the refusal goes by the list of captured pieces, which is still
  // empty.
  EXPECT_EQ(drop_refusal(game.s), "You have not captured any pieces.");
  game.s.pieces = {make_piece(BLACK, KNIGHT)};
  EXPECT_EQ(drop_refusal(game.s), std::nullopt);
  game.s.pieces.clear();  // the choice takes it out of the list
  const Board before = game.s.board;
  // Here the drop goes through the rules and passes the turn, so it is kept in the history and
  // sent as one move line, "N@" with the square, instead of a placement.
  ASSERT_EQ(drop_from_hand(game.s, make_piece(BLACK, KNIGHT), game.out), DropResult::Moved);
  EXPECT_EQ(game.out.all, (std::vector<std::string>{"say knight dropped at e4.", "play select.ogg",
                                                    "send speak|knight dropped at e4.\n", "send play|select.ogg\n",
                                                    "send move|N@|e4\n", "say It is black's turn."}));
  EXPECT_EQ(game.s.move_stack, std::vector<std::string>{"white knight dropped at e4"});
  // The pocket is empty, black is to move, and the half-move counter has gone from 0 to 1, as for
  // any quiet move.
  EXPECT_EQ(game.s.board.fen(), "4k3/8/8/8/4N3/8/8/4K3[] b - - 1 1");
  EXPECT_EQ(game.s.board.move_stack(), std::vector<Move>{Move::drop(KNIGHT, parse_square("e4"))});
  EXPECT_FALSE(game.s.source);
  EXPECT_TRUE(game.s.pieces.empty());
  EXPECT_EQ(friend_placement(before, game.out.sent), game.placement());
  // The engine gets the position from before the drop and the drop as a move after it, so the
  // history it sees includes the drop.
  EXPECT_EQ(position_command(game.s.board), std::string("position fen ") + fen + " moves N@e4");
  // The next drop waits for the player's next turn, not for a move.
  game.s.pieces = {make_piece(BLACK, KNIGHT)};
  // The list has a piece again and e4 is now occupied, yet the turn is the reason given.
  EXPECT_EQ(drop_refusal(game.s), "It is not your turn.");
}

TEST(DropsAsMoves, ADropThatMatesEndsTheGame) {
  // A smothered mate: the knight dropped on f7.
  Game game(Variant::Crazyhouse, "6rk/6pp/8/8/8/8/8/K7[N] w - - 0 1", true, true);
  game.s.drop_rule = DropRule::Move;
  // The cursor is on f7: file 5, rank 6. From there the knight checks the king on h8, whose rook
  // on g8 and pawns on g7 and h7 leave it no square.
  game.s.x = 5, game.s.y = 6;
  ASSERT_EQ(drop_from_hand(game.s, make_piece(BLACK, KNIGHT), game.out), DropResult::GameOver);
  EXPECT_EQ(game.out.said, (std::vector<std::string>{"knight dropped at f7.", "Checkmate!", "You win!"}));
  EXPECT_EQ(
      std::vector<std::string>(game.out.sent.end() - 4, game.out.sent.end()),
      (std::vector<std::string>{"send move|N@|f7\n", "send speak|Checkmate!\n", "send play|lose.ogg\n", "quit\n"}));
  EXPECT_TRUE(game.s.board.is_checkmate());
}

// Each refused drop is only said: the piece is given back, nothing is sent
// and the board, its moves and the history stay as they were.
TEST(DropsAsMoves, AnIllegalDropIsRefusedWithItsReason) {
  // In the check cases the dropped knight goes to a4, away from the e-file between rook and king,
  // so it does not block the check. The last case has a queen in the pocket and tries to drop a
  // knight.
  struct Case {
    const char* what;
    const char* fen;
    bool white;
    PieceType type;
    const char* square;
    const char* said;
  } cases[] = {
      {"not the player's turn", "4k3/8/8/8/8/8/8/4K3[N] b - - 0 1", true, KNIGHT, "e4", "It is not your turn."},
      {"the king left in check", "4r1k1/8/8/8/8/8/8/4K3[N] w - - 0 1", true, KNIGHT, "a4",
       "That move would leave your king in check."},
      {"black's king left in check", "4k3/8/8/8/8/8/8/4R1K1[n] b - - 0 1", false, KNIGHT, "a4",
       "That move would leave your king in check."},
      {"a pawn on the last rank", "4k3/8/8/8/8/8/8/4K3[P] w - - 0 1", true, PAWN, "d8",
       "A pawn cannot be placed on the first or last rank."},
      {"a pawn on the first rank", "4k3/8/8/8/8/8/8/4K3[p] b - - 0 1", false, PAWN, "d1",
       "A pawn cannot be placed on the first or last rank."},
      {"a piece the pocket lacks", "4k3/8/8/8/8/8/8/4K3[Q] w - - 0 1", true, KNIGHT, "e4",
       "This piece cannot be dropped here."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game game(Variant::Crazyhouse, c.fen, c.white, true);
    game.s.drop_rule = DropRule::Move;
    const Square square = parse_square(c.square);
    game.s.x = file_of(square), game.s.y = rank_of(square);
    const Piece captured = make_piece(c.white ? BLACK : WHITE, c.type);
    EXPECT_EQ(drop_from_hand(game.s, captured, game.out), DropResult::Refused);
    EXPECT_EQ(game.out.all, std::vector<std::string>{std::string("say ") + c.said});
    // Compared as text, so each case's FEN has to be written just as fen() writes it.
    EXPECT_EQ(game.s.board.fen(), c.fen);
    EXPECT_TRUE(game.s.board.move_stack().empty());
    EXPECT_TRUE(game.s.move_stack.empty());
    EXPECT_EQ(game.s.pieces, std::vector<Piece>{captured}) << "given back";
  }
  // Before the choice, the turn is the first reason, and no drop a turn is too many.
  Game game(Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[N] b - - 0 1", true);
  game.s.drop_rule = DropRule::Move;
  game.s.x = 4, game.s.y = 0;
  // The list of captured pieces is empty as well, so this shows that the turn is looked at first
  // under this rule.
  EXPECT_EQ(drop_refusal(game.s), "It is not your turn.");
  // With the turn put right and a piece in the list, the occupied square is what remains. The drop
  // counted on the line below must not be the reason given, since under this rule the turn itself
  // limits the drops.
  game.s.board.set_side_to_move(WHITE);
  game.s.pieces = {make_piece(BLACK, KNIGHT)};
  game.s.droppedpiece = 1;
  EXPECT_EQ(drop_refusal(game.s), "There is already a piece here.");
}
