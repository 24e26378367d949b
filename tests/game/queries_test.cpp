// The board's questions on real positions: attackers, type jumps, the piece
// list and its wrap-arounds, legal moves, the last move and repeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "game/queries/queries.h"
#include "game/shell/state.h"

using namespace game::queries;
using chess::Board;
using chess::Square;

namespace {

// White pieces fill squares 0 to 15 and black pieces 48 to 63, counting a1 as 0, b1 as 1 and h8 as
// 63. Many expected targets below follow from that numbering.
constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Throws on a FEN that can't be read, so a typing mistake in a table stops the test with the
// parser's message instead of dereferencing an empty optional. The mode is Lenient; the tables
// include boards with a single king.
Board board_of(const std::string& fen, bool chess960 = false) {
  std::string error;
  auto board = Board::from_fen(fen, chess::Variant::Standard, chess960, &error, chess::FenMode::Lenient);
  if (!board) throw std::invalid_argument(fen + ": " + error);
  return *board;
}

Square sq(const char* name) { return chess::parse_square(name); }

// Takes a copy, so the caller's own list keeps the order it was given in.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The colour is derived from wantturn alone, and ~ flips it to the opponent's.
TEST(Colours, ThePlayersColourIsTheirFlagsAndTheOpponentTheOther) {
  game::SharedState s;
  s.wantturn = true;
  EXPECT_EQ(s.player_colour(), chess::WHITE);
  EXPECT_EQ(~s.player_colour(), chess::BLACK);
  s.wantturn = false;
  EXPECT_EQ(s.player_colour(), chess::BLACK);
  EXPECT_EQ(~s.player_colour(), chess::WHITE);
}

// `by` is the attacking side, not the player who asks, and `said` is the complete answer in spoken
// order.
struct AttackCase {
  const char* what;
  const char* fen;
  chess::Color by;
  const char* square;
  std::vector<std::string> said;
};

// Square order counts along the ranks from a1: b5 is 33 and f6 is 45, so the bishop is named
// before the knight, and a rook on d1 (3) comes before both.
TEST(AttackTexts, OnePerAttackerInSquareOrder) {
  const AttackCase cases[] = {
      {"knight f6 and bishop b5 on an empty d7: b5 first",
       "7k/8/5n2/1b6/8/8/8/4K3 w - - 0 1",
       chess::BLACK,
       "d7",
       {"The bishop attacks from b5.", "The knight attacks from f6."}},
      {"occupied square, three attackers, own piece ignored",
       "4k3/8/5n2/1b1P4/8/8/8/3rK3 w - - 0 1",
       chess::BLACK,
       "d5",
       {"The rook attacks from d1.", "The knight attacks from f6."}},
      {"pawn and king", "8/8/8/3k4/4p3/3P4/8/4K3 w - - 0 1", chess::BLACK, "d3", {"The pawn attacks from e4."}},
      {"white attackers for a black player",
       START,
       chess::WHITE,
       "f3",
       {"The knight attacks from g1.", "The pawn attacks from e2.", "The pawn attacks from g2."}},
      {"nobody on an empty square", START, chess::BLACK, "e4", {"No one is attacking here."}},
      {"nobody on an occupied square", START, chess::BLACK, "e2", {"No one is attacking here."}},
      {"own pieces do not count", START, chess::WHITE, "e6", {"No one is attacking here."}},
  };
  // Whole vectors are compared, so an extra line, a missing one or a different order fails. The
  // line for no attackers must also stand alone.
  for (const auto& c : cases) EXPECT_EQ(attack_texts(board_of(c.fen), c.by, sq(c.square)), c.said) << c.what;
}

// `letter` selects the piece type whatever its case or the piece's colour; `target` is where the
// cursor should land.
struct TypeJumpCase {
  const char* what;
  const char* fen;
  const char* cursor;
  char letter;
  const char* target;
};

// From a piece of the type, the jump goes to the next higher square holding one: h2 is 15, so the
// next pawn is a7 at 48. From h7 (55) no pawn is higher and the search restarts at a2 (8). From
// the empty e4 it takes the lowest knight, b1, not b8, which would be the next one upward.
TEST(TypeJump, VisitsBothColoursInSquareOrderAndWrapsSilently) {
  const TypeJumpCase cases[] = {
      {"white pawn h2 to black pawn a7", START, "h2", 'p', "a7"},
      {"last pawn wraps to the first", START, "h7", 'p', "a2"},
      {"inside one colour", START, "c2", 'p', "d2"},
      {"queen to queen across the board", START, "d1", 'q', "d8"},
      {"empty square: first of the type", START, "e4", 'n', "b1"},
      {"off-type piece: first of the type", START, "h8", 'r', "a1"},
      {"upper-case letter means the same type", START, "b1", 'N', "g1"},
      {"only queen under the cursor stays put", "4k3/8/8/8/3Q4/8/8/4K3 w - - 0 1", "d4", 'q', "d4"},
      {"only queen elsewhere", "4k3/8/8/8/3q4/8/8/4K3 w - - 0 1", "a1", 'q', "d4"},
      {"kings", START, "e1", 'k', "e8"},
  };
  for (const auto& c : cases) {
    const Jump jump = next_of_type(board_of(c.fen), sq(c.cursor), c.letter);
    EXPECT_EQ(jump.target, sq(c.target)) << c.what;
    // The notice stays empty even after a wrap, unlike the piece list jumps, which announce
    // theirs.
    EXPECT_EQ(jump.notice, "") << c.what;
  }
}

// An empty target tells the caller to leave the cursor alone. The letters cover types absent from
// this board as well as 'x' and '\0', which name no piece; both kinds get the same answer.
TEST(TypeJump, NothingToFindLeavesTheCursorAndSaysSo) {
  const Board no_queens = board_of("4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1");
  for (char letter : {'q', 'n', 'b', 'r', 'x', '\0'}) {
    const Jump jump = next_of_type(no_queens, sq("e2"), letter);
    EXPECT_EQ(jump.target, std::nullopt) << letter;
    EXPECT_EQ(jump.notice, "There are none.") << letter;
  }
}

// The types run king, queen, rooks, knights, bishops, pawns, so knights come before bishops.
// Square order only decides between pieces of one type and colour: in the second board the king on
// h1 precedes the queen on a1.
TEST(PieceList, WhiteThenBlackByTypeThenSquare) {
  const std::vector<Square> expected = {sq("e1"), sq("d1"), sq("a1"), sq("h1"), sq("b1"), sq("g1"), sq("c1"), sq("f1"),
                                        sq("a2"), sq("b2"), sq("c2"), sq("d2"), sq("e2"), sq("f2"), sq("g2"), sq("h2"),
                                        sq("e8"), sq("d8"), sq("a8"), sq("h8"), sq("b8"), sq("g8"), sq("c8"), sq("f8"),
                                        sq("a7"), sq("b7"), sq("c7"), sq("d7"), sq("e7"), sq("f7"), sq("g7"), sq("h7")};
  EXPECT_EQ(piece_list(board_of(START)), expected);
  // Two queens of one colour, by square; black alone when white has nothing but a king.
  EXPECT_EQ(piece_list(board_of("q3k2q/8/8/8/8/8/8/Q6K w - - 0 1")),
            (std::vector<Square>{sq("h1"), sq("a1"), sq("e8"), sq("a8"), sq("h8")}));
}

// `forward` chooses between next_piece and previous_piece; an empty `notice` means the step must
// not be reported as a wrap.
struct ListJumpCase {
  const char* what;
  const char* fen;
  const char* cursor;
  bool forward;
  const char* target;
  const char* notice;
};

// These steps follow the order of piece_list, not the squares: after the white pawn on h2 comes
// the black king on e8. A cursor on an empty square has no place in the list, so it enters at
// either end without a notice. With a single piece, both directions wrap back to its own square
// and still give the notice.
TEST(PieceListJumps, StepAndWrapWithNotices) {
  const char* lone_kings = "8/8/3k4/8/8/8/8/K7 w - - 0 1";
  const ListJumpCase cases[] = {
      {"next from the last black pawn wraps to the white king", START, "h7", true, "e1",
       "Wrapping to first item in list."},
      {"previous from the white king wraps to the last black pawn", START, "e1", false, "h7",
       "Wrapping to end of list."},
      {"next from an empty square: first item, no notice", START, "e4", true, "e1", ""},
      {"previous from an empty square: last item, no notice", START, "e4", false, "h7", ""},
      {"next from king to queen", START, "e1", true, "d1", ""},
      {"previous from queen to king", START, "d1", false, "e1", ""},
      {"next crosses from white pawns to black king", START, "h2", true, "e8", ""},
      {"previous crosses from black king to white pawns", START, "e8", false, "h2", ""},
      {"two pieces: next from the last", lone_kings, "d6", true, "a1", "Wrapping to first item in list."},
      {"one piece, next, on it", "8/8/8/8/8/8/8/K7 w - - 0 1", "a1", true, "a1", "Wrapping to first item in list."},
      {"one piece, previous, on it", "8/8/8/8/8/8/8/K7 w - - 0 1", "a1", false, "a1", "Wrapping to end of list."},
  };
  for (const auto& c : cases) {
    const Board board = board_of(c.fen);
    const Jump jump = c.forward ? next_piece(board, sq(c.cursor)) : previous_piece(board, sq(c.cursor));
    EXPECT_EQ(jump.target, sq(c.target)) << c.what;
    EXPECT_EQ(jump.notice, c.notice) << c.what;
  }
}

// With no list to enter, both directions return no target and the same words as a failed type
// jump.
TEST(PieceListJumps, EmptyBoardLeavesTheCursorAndSaysSo) {
  const Board empty{chess::Position()};
  for (const Jump& jump : {next_piece(empty, sq("c3")), previous_piece(empty, sq("c3"))}) {
    EXPECT_EQ(jump.target, std::nullopt);
    EXPECT_EQ(jump.notice, "There are none.");
  }
}

// The last argument is the player's colour. White is to move here, so black is refused even on its
// own pawn on e7.
TEST(LegalMoves, RefusalsComeAloneAndInOrder) {
  const Board start = board_of(START);
  // The turn is checked first, whatever the square holds.
  for (const char* square : {"e7", "e2", "e4"})
    EXPECT_EQ(legal_move_texts(start, sq(square), chess::BLACK), std::vector<std::string>{"It is not your turn."})
        << square;
  // Once the turn is right, an empty square and an opponent's piece get different refusals, each
  // as the only line.
  EXPECT_EQ(legal_move_texts(start, sq("e4"), chess::WHITE), std::vector<std::string>{"There is no piece here."});
  EXPECT_EQ(legal_move_texts(start, sq("e7"), chess::WHITE), std::vector<std::string>{"This is not your piece."});
}

// The moves are sorted before comparing, so only the total's place at the end is fixed, not the
// order of the moves.
TEST(LegalMoves, EachMoveThenTheTotal) {
  const auto texts = legal_move_texts(board_of(START), sq("g1"), chess::WHITE);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts.back(), "Total legal moves: 2.");
  EXPECT_EQ(sorted({texts[0], texts[1]}), (std::vector<std::string>{"From g1 to f3.", "From g1 to h3."}));
}

// A piece of the player's own that is stuck is not a refusal: the total is still given, as zero.
TEST(LegalMoves, PieceWithNoMoveGivesOnlyTheTotal) {
  EXPECT_EQ(legal_move_texts(board_of(START), sq("a1"), chess::WHITE),
            std::vector<std::string>{"Total legal moves: 0."});
  // Pinned: the knight on e2 may not leave the king's file.
  EXPECT_EQ(legal_move_texts(board_of("4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1"), sq("e2"), chess::WHITE),
            std::vector<std::string>{"Total legal moves: 0."});
}

// The text doesn't name the promotion piece, so each destination yields the same line four times:
// 2 destinations times 4 pieces is 8 moves, plus the total makes 9 texts.
TEST(LegalMoves, EveryPromotionPieceIsAMove) {
  // b7 may go to b8 or take on a8: four pieces for each.
  const auto texts = legal_move_texts(board_of("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1"), sq("b7"), chess::WHITE);
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts.back(), "Total legal moves: 8.");
  std::vector<std::string> lines(texts.begin(), texts.end() - 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "From b7 to b8."), 4);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "From b7 to a8."), 4);
  // Black promotes the same way on its own turn.
  const auto black = legal_move_texts(board_of("4k3/8/8/8/8/8/6p1/4K3 b - - 0 1"), sq("g2"), chess::BLACK);
  // With f1 and h1 empty the pawn has nothing to take, which leaves g1 and its four promotions.
  std::vector<std::string> expected(4, "From g2 to g1.");
  expected.push_back("Total legal moves: 4.");
  EXPECT_EQ(black, expected);
}

// `never` holds squares of the king's own rooks, which must not be given as the king's
// destination. In the Chess960 cases only the b-file rook is listed, because castling towards the
// g-file rook does end on that rook's square.
struct CastlingCase {
  const char* what;
  const char* fen;
  bool chess960;
  const char* king;
  std::vector<std::string> lines;  // sorted
  std::vector<std::string> never;
};

TEST(LegalMoves, CastlingIsTheKingsMoveToItsDestination) {
  const CastlingCase cases[] = {
      {"standard, both sides",
       "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
       false,
       "e1",
       {"From e1 to c1.", "From e1 to d1.", "From e1 to d2.", "From e1 to e2.", "From e1 to f1.", "From e1 to f2.",
        "From e1 to g1."},
       {"From e1 to a1.", "From e1 to h1."}},
      {"Chess960: rooks on b1 and g1",
       "1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1",
       true,
       "e1",
       {"From e1 to c1.", "From e1 to d1.", "From e1 to f1.", "From e1 to g1."},
       {"From e1 to b1."}},
      {"Chess960, black",
       "1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 b GBgb - 0 1",
       true,
       "e8",
       {"From e8 to c8.", "From e8 to d8.", "From e8 to f8.", "From e8 to g8."},
       {"From e8 to b8."}},
  };
  // Taking the side from the board itself keeps the turn refusal out of the way. The total is
  // checked against the number of expected lines, then removed so that only moves are compared.
  for (const auto& c : cases) {
    const chess::Color side = board_of(c.fen, c.chess960).side_to_move();
    auto texts = legal_move_texts(board_of(c.fen, c.chess960), sq(c.king), side);
    // Stops here on an empty answer, since back() and pop_back() need at least one element.
    ASSERT_FALSE(texts.empty()) << c.what;
    EXPECT_EQ(texts.back(), "Total legal moves: " + std::to_string(c.lines.size()) + ".") << c.what;
    texts.pop_back();
    EXPECT_EQ(sorted(texts), c.lines) << c.what;
    for (const auto& wrong : c.never) EXPECT_EQ(std::count(texts.begin(), texts.end(), wrong), 0) << c.what;
  }
}

// The pair holds from and to as square numbers: 52 is e7 (6 * 8 + 4) and 36 is e5. Both being 0
// means no move yet, while a single 0 is a1. A number outside 0 to 63 on either side, such as 64
// or -1, makes the move unknown.
TEST(LastMove, NamesBothSquaresOnceTheOpponentHasMoved) {
  const std::pair<std::array<int, 2>, std::string> cases[] = {
      {{0, 0}, "The opposite side has yet to move."},
      {{52, 36}, "The opposite side last moved from e7 to e5."},
      {{0, 8}, "The opposite side last moved from a1 to a2."},  // a1 alone is a real square
      {{63, 0}, "The opposite side last moved from h8 to a1."},
      {{64, 3}, "The opposite side's last move is not known."},
      {{-1, 5}, "The opposite side's last move is not known."},
  };
  for (const auto& [lastmove, said] : cases) EXPECT_EQ(last_move_text(lastmove), said);
}

// Having no stored text is different from having one: nullopt gets its own sentence, and a stored
// text comes back unchanged.
TEST(Repeat, LastStoredTextOrNothingSaid) {
  EXPECT_EQ(repeat_text(std::nullopt), "I've yet to say anything.");
  EXPECT_EQ(repeat_text(std::string("Checkmate!")), "Checkmate!");
}

}  // namespace
