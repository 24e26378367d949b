// The board's reading commands on a table of positions: files, ranks and
// diagonals (F, Shift+F, X), each side's pieces and pocket (W, B), the
// defenders of a square (D) and the pieces under attack (Shift+A, Shift+D).
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/queries/lines.h"
#include "game/queries/side_pieces.h"
#include "game/queries/threats.h"
#include "game/shell/variants.h"

using namespace game::queries;
using chess::Board;

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// 1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. Ng5: f7 attacked twice and defended once.
constexpr const char* KNIGHT_ON_G5 = "r1bqkb1r/pppp1ppp/2n2n2/4p1N1/2B1P3/8/PPPP1PPP/RNBQK2R b KQkq - 5 4";
// The brackets hold the pockets, upper case for White and lower case for Black: [PPNp] gives White
// two pawns and a knight, and Black one pawn.
constexpr const char* CRAZYHOUSE = "r1bqkbnr/ppp2ppp/2n5/3p4/4P3/5N2/PPPP1PPP/RNBQKB1R[PPNp] w KQkq - 0 4";
// White has four full ranks of pawns and four more on the fifth, 32 + 4 = 36, and no king. Only
// Black has castling rights.
constexpr const char* HORDE = "rnbqkbnr/pppppppp/8/1PP2PP1/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP w kq - 0 1";
constexpr const char* ATOMIC = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2";
// Castling rights are written as rook files here: HFhf names the rooks on h and f, on either side
// of the king on g.
constexpr const char* CHESS960 = "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1";

// Builds the position under the rules that belong to the tag. An unknown tag or a rejected FEN
// throws, so a mistyped case fails with its own text instead of reading an empty optional.
Board board_of(const char* tag, const char* fen) {
  const auto variant = game::variant_for_tag(tag);
  if (!variant) throw std::invalid_argument(tag);
  std::string why;
  // The chess960 flag travels separately from the variant, so both must be passed on from the
  // tag's entry. On failure the reason lands in why and becomes part of the exception.
  auto board = Board::from_fen(fen, variant->variant, variant->chess960, &why);
  if (!board) throw std::invalid_argument(std::string(fen) + ": " + why);
  return *board;
}

chess::Square sq(const char* name) { return chess::parse_square(name); }

// One square drives all the expectations of a case: its file, its rank and the two diagonals
// through it.
struct LineCase {
  const char* tag;
  const char* fen;
  const char* square;
  std::string file, rank;
  std::vector<std::string> diagonals;
};

// Files are read from rank 1 upwards, ranks from a to h, and diagonals from the end on the lower
// rank. The diagonal rising towards the h-file comes first: from e4 that is b1 to h7, then h1 to
// a8. A line without pieces still gives a text, ending in "is empty".
TEST(Lines, FileRankAndDiagonalsReadFromTheirLowerEnd) {
  const LineCase cases[] = {
      {"standard",
       START,
       "e4",
       "File e: e1 white king, e2 white pawn, e7 black pawn, e8 black king.",
       "Rank 4 is empty.",
       {"Diagonal b1 to h7: b1 white knight, c2 white pawn, h7 black pawn.",
        "Diagonal h1 to a8: h1 white rook, g2 white pawn, b7 black pawn, a8 black rook."}},
      {"standard",
       KNIGHT_ON_G5,
       "f7",
       "File f: f2 white pawn, f6 black knight, f7 black pawn, f8 black bishop.",
       "Rank 7: a7 black pawn, b7 black pawn, c7 black pawn, d7 black pawn, f7 black pawn, g7 black pawn, h7 black "
       "pawn.",
       {"Diagonal a2 to g8: a2 white pawn, c4 white bishop, f7 black pawn.",
        "Diagonal h5 to e8: f7 black pawn, e8 black king."}},
      // Corners: the long diagonal, and the short one that is the corner alone.
      {"crazyhouse",
       CRAZYHOUSE,
       "a1",
       "File a: a1 white rook, a2 white pawn, a7 black pawn, a8 black rook.",
       "Rank 1: a1 white rook, b1 white knight, c1 white bishop, d1 white queen, e1 white king, f1 white bishop, h1 "
       "white rook.",
       {"Diagonal a1 to h8: a1 white rook, b2 white pawn, g7 black pawn, h8 black rook.",
        "Diagonal a1: a1 white rook."}},
      {"horde",
       HORDE,
       "h8",
       "File h: h1 white pawn, h2 white pawn, h3 white pawn, h4 white pawn, h7 black pawn, h8 black rook.",
       "Rank 8: a8 black rook, b8 black knight, c8 black bishop, d8 black queen, e8 black king, f8 black bishop, g8 "
       "black knight, h8 black rook.",
       {"Diagonal a1 to h8: a1 white pawn, b2 white pawn, c3 white pawn, d4 white pawn, g7 black pawn, h8 black rook.",
        "Diagonal h8: h8 black rook."}},
      {"atomic",
       ATOMIC,
       "h1",
       "File h: h1 white rook, h2 white pawn, h7 black pawn, h8 black rook.",
       "Rank 1: a1 white rook, b1 white knight, c1 white bishop, d1 white queen, e1 white king, f1 white bishop, h1 "
       "white rook.",
       {"Diagonal h1: h1 white rook.",
        "Diagonal h1 to a8: h1 white rook, g2 white pawn, f3 white knight, e4 white pawn, b7 black pawn, a8 black "
        "rook."}},
      {"960",
       CHESS960,
       "a8",
       "File a: a1 white bishop, a2 white pawn, a7 black pawn, a8 black bishop.",
       "Rank 8: a8 black bishop, b8 black bishop, c8 black queen, d8 black knight, e8 black knight, f8 black rook, g8 "
       "black king, h8 black rook.",
       {"Diagonal a8: a8 black bishop.",
        "Diagonal h1 to a8: h1 white rook, g2 white pawn, b7 black pawn, a8 black bishop."}},
      {"suicide",
       "8/8/8/8/8/8/8/k7 w - - 0 1",
       "h8",
       "File h is empty.",
       "Rank 8 is empty.",
       {"Diagonal a1 to h8: a1 black king.", "Diagonal h8 is empty."}},
      {"standard",
       "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
       "c4",
       "File c is empty.",
       "Rank 4 is empty.",
       {"Diagonal a2 to g8 is empty.", "Diagonal f1 to a6 is empty."}},
  };
  // The trace names the tag and the square, since several cases share a tag and a failure would
  // otherwise be hard to place.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.square);
    const Board board = board_of(c.tag, c.fen);
    EXPECT_EQ(file_text(board, chess::file_of(sq(c.square))), c.file);
    EXPECT_EQ(rank_text(board, chess::rank_of(sq(c.square))), c.rank);
    // Compared as a whole list, so the order of the two diagonals counts. A corner still gives two
    // entries, one of them naming just the corner: "Diagonal h8 is empty."
    EXPECT_EQ(diagonal_texts(board, sq(c.square)), c.diagonals);
  }
}

// Each side expects a list: one text for the pieces on the board and, in crazyhouse, a second for
// the pocket.
struct SideCase {
  const char* tag;
  const char* fen;
  std::vector<std::string> white, black;
};

// Types run from king down to pawns, and squares go by rank, then by file: Black's pawns in the
// Ng5 position are "e5, a7 to d7 and f7 to h7". Three or more neighbours on a rank become a run.
// Long pawn lists open with their number, while a short one such as "pawns a7, b7 and d7" does
// not. An empty pocket is still announced in crazyhouse, and a side without pieces gets a sentence
// of its own.
TEST(SidePieces, ByTypeWithSquaresAndInCrazyhouseThePocket) {
  const SideCase cases[] = {
      {"standard",
       START,
       {"White: king e1; queen d1; rooks a1 and h1; bishops c1 and f1; knights b1 and g1; 8 pawns: a2 to h2."},
       {"Black: king e8; queen d8; rooks a8 and h8; bishops c8 and f8; knights b8 and g8; 8 pawns: a7 to h7."}},
      // Two neighbours stay two squares; a run is broken by a gap.
      {"standard",
       KNIGHT_ON_G5,
       {"White: king e1; queen d1; rooks a1 and h1; bishops c1 and c4; knights b1 and g5; 8 pawns: a2 to d2, f2 to h2 "
        "and e4."},
       {"Black: king e8; queen d8; rooks a8 and h8; bishops c8 and f8; knights c6 and f6; 8 pawns: e5, a7 to d7 and f7 "
        "to h7."}},
      {"standard",
       "4k3/8/8/8/1p3B2/2N3N1/1P6/4K2R w - - 0 1",
       {"White: king e1; rook h1; bishop f4; knights c3 and g3; pawn b2."},
       {"Black: king e8; pawn b4."}},
      {"standard", "4k3/pp1p4/8/8/8/8/8/4K3 w - - 0 1", {"White: king e1."}, {"Black: king e8; pawns a7, b7 and d7."}},
      {"crazyhouse",
       CRAZYHOUSE,
       {"White: king e1; queen d1; rooks a1 and h1; bishops c1 and f1; knights b1 and f3; 8 pawns: a2 to d2, f2 to h2 "
        "and e4.",
        "In hand: a knight and two pawns."},
       {"Black: king e8; queen d8; rooks a8 and h8; bishops c8 and f8; knights c6 and g8; 7 pawns: d5, a7 to c7 and f7 "
        "to h7.",
        "In hand: a pawn."}},
      {"crazyhouse",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1",
       {"White: king e1; queen d1; rooks a1 and h1; bishops c1 and f1; knights b1 and g1; 8 pawns: a2 to h2.",
        "In hand: nothing."},
       {"Black: king e8; queen d8; rooks a8 and h8; bishops c8 and f8; knights b8 and g8; 8 pawns: a7 to h7.",
        "In hand: nothing."}},
      // The horde: no king, thirty-six pawns read by rank.
      {"horde",
       HORDE,
       {"White: 36 pawns: a1 to h1, a2 to h2, a3 to h3, a4 to h4, b5, c5, f5 and g5."},
       {"Black: king e8; queen d8; rooks a8 and h8; bishops c8 and f8; knights b8 and g8; 8 pawns: a7 to h7."}},
      {"960",
       CHESS960,
       {"White: king g1; queen c1; rooks f1 and h1; bishops a1 and b1; knights d1 and e1; 8 pawns: a2 to h2."},
       {"Black: king g8; queen c8; rooks f8 and h8; bishops a8 and b8; knights d8 and e8; 8 pawns: a7 to h7."}},
      {"suicide", "8/8/8/8/8/8/8/k7 w - - 0 1", {"White has no pieces."}, {"Black: king a1."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.fen);
    const Board board = board_of(c.tag, c.fen);
    // Both colours are read from the same board, whichever side is to move. Comparing whole lists
    // also proves that no pocket line appears outside crazyhouse.
    EXPECT_EQ(side_pieces_texts(board, chess::WHITE), c.white);
    EXPECT_EQ(side_pieces_texts(board, chess::BLACK), c.black);
  }
}

TEST(SidePieces, CountsInHandAreWords) {
  // The pocket holds a different number of each type, one queen up to four knights and then twelve
  // pawns, so a count given to the wrong type would show in the text.
  const Board board = board_of("crazyhouse", "4k3/8/8/8/8/8/8/4K3[QRRBBBNNNNPPPPPPPPPPPP] w - - 0 1");
  EXPECT_EQ(side_pieces_texts(board, chess::WHITE),
            (std::vector<std::string>{"White: king e1.",
                                      "In hand: a queen, two rooks, three bishops, four knights and twelve pawns."}));
  // Sixteen is still spelled out and seventeen turns to digits; the two checks pin both sides of
  // that border.
  EXPECT_EQ(count_word(16), "sixteen");
  EXPECT_EQ(count_word(17), "17");
}

// The player decides the answer only on an empty square. On an occupied one the colour of the
// piece there decides whose defenders are named.
struct DefenceCase {
  const char* what;
  const char* tag;
  const char* fen;
  chess::Color player;
  const char* square;
  std::vector<std::string> said;
};

// On the empty e3 of the starting position White hears of the pawns on d2 and f2, while Black
// hears that no one defends. On d5 the player is White but the pawn is Black's, so the answer is
// the black rook on d8.
TEST(DefenceTexts, ThePiecesOfTheSideOnTheSquareOrThePlayersOnAnEmptyOne) {
  const DefenceCase cases[] = {
      {"empty square: the player's pieces",
       "standard",
       START,
       chess::WHITE,
       "e3",
       {"The pawn defends from d2.", "The pawn defends from f2."}},
      {"empty square for black",
       "standard",
       START,
       chess::BLACK,
       "e6",
       {"The pawn defends from d7.", "The pawn defends from f7."}},
      {"empty square nobody of the player's covers",
       "standard",
       START,
       chess::BLACK,
       "e3",
       {"No one is defending here."}},
      {"the opponent's piece: its own side defends it",
       "standard",
       "3rk3/8/8/3p4/2P1P3/8/3R4/3RK3 w - - 0 1",
       chess::WHITE,
       "d5",
       {"The rook defends from d8."}},
      {"the king counts", "standard", KNIGHT_ON_G5, chess::BLACK, "f7", {"The king defends from e8."}},
      {"an undefended piece", "atomic", ATOMIC, chess::WHITE, "h1", {"No one is defending here."}},
      {"a corner in chess960", "960", CHESS960, chess::WHITE, "b1", {"The queen defends from c1."}},
  };
  // The board is rebuilt for each case, and the case's description is attached to the failure
  // message because there is no trace here.
  for (const auto& c : cases)
    EXPECT_EQ(defence_texts(board_of(c.tag, c.fen), sq(c.square), c.player), c.said) << c.what;
}

// Both lists are from the player's point of view: yours holds the player's own attacked pieces,
// theirs the opponent's pieces that the player attacks.
struct ThreatCase {
  const char* what;
  const char* tag;
  const char* fen;
  chess::Color player;
  std::vector<std::string> yours, theirs;
};

// The order shows how urgent a threat is. With White's bishop on f4, knight on c3 and rook on h1
// attacked, the undefended bishop comes first, then the knight, defended once but attacked by a
// pawn, then the rook facing an equal rook. A king in check precedes them all and has no word
// about defenders. Equals go by square, c4 before e4.
TEST(ThreatTexts, UndefendedFirstThenUnderDefendedThenTheRest) {
  // Attackers are also named by square from rank 1 up, and only those that reach the target
  // directly: on d5 the rook on d2 counts, but the rook behind it on d1 does not. With several
  // attackers a comma precedes the part about defenders.
  const ThreatCase cases[] = {
      {"nothing attacked at the start",
       "standard",
       START,
       chess::WHITE,
       {"None of your pieces is attacked."},
       {"None of the opponent's pieces is attacked."}},
      {"two attackers against one defender, and a piece defended twice",
       "standard",
       KNIGHT_ON_G5,
       chess::BLACK,
       {"Your pawn on f7 is attacked by the bishop on c4 and the knight on g5, and defended once.",
        "Your pawn on h7 is attacked by the knight on g5 and defended twice."},
       {"The white pawn on e4 is attacked by your knight on f6 and defended once."}},
      {"undefended, attacked by a cheaper piece, evenly defended",
       "standard",
       "4kr1r/8/8/8/1p3B2/2N3N1/1P6/4K2R w - - 0 1",
       chess::WHITE,
       {"Your bishop on f4 is attacked by the rook on f8 and not defended.",
        "Your knight on c3 is attacked by the pawn on b4 and defended once.",
        "Your rook on h1 is attacked by the rook on h8 and defended once."},
       {"The black rook on h8 is attacked by your rook on h1 and defended once."}},
      {"a king in check comes first",
       "standard",
       "4k3/4q3/8/3n4/8/2N2B2/8/4K3 w - - 0 1",
       chess::WHITE,
       {"Your king on e1 is in check from the queen on e7.",
        "Your knight on c3 is attacked by the knight on d5 and not defended."},
       {"The black knight on d5 is attacked by your knight on c3 and your bishop on f3, and not defended."}},
      {"the same position for black",
       "standard",
       "4k3/4q3/8/3n4/8/2N2B2/8/4K3 w - - 0 1",
       chess::BLACK,
       {"Your knight on d5 is attacked by the knight on c3 and the bishop on f3, and not defended."},
       {"The white king on e1 is in check from your queen on e7.",
        "The white knight on c3 is attacked by your knight on d5 and not defended."}},
      {"two equal pieces undefended: by square",
       "standard",
       "3rk3/8/8/3p4/2P1P3/8/3R4/3RK3 w - - 0 1",
       chess::WHITE,
       {"Your pawn on c4 is attacked by the pawn on d5 and not defended.",
        "Your pawn on e4 is attacked by the pawn on d5 and not defended."},
       {"The black pawn on d5 is attacked by your rook on d2, your pawn on c4 and your pawn on e4, and defended "
        "once."}},
      {"four attackers; a rook against a rook twice defended",
       "standard",
       "4k3/8/8/3r4/2P1P3/2N5/8/3RK3 b - - 0 1",
       chess::WHITE,
       {"Your rook on d1 is attacked by the rook on d5 and defended twice."},
       {"The black rook on d5 is attacked by your rook on d1, your knight on c3, your pawn on c4 and your pawn on e4, "
        "and not defended."}},
      {"the horde's pawns",
       "horde",
       "4k3/8/8/8/3p4/2P1P3/8/8 w - - 0 1",
       chess::WHITE,
       {"Your pawn on c3 is attacked by the pawn on d4 and not defended.",
        "Your pawn on e3 is attacked by the pawn on d4 and not defended."},
       {"The black pawn on d4 is attacked by your pawn on c3 and your pawn on e3, and not defended."}},
  };
  // Each position is checked in both directions for one player. The check position stands in the
  // table twice, once for each colour, so that "your" and "the white" or "the black" are seen to
  // change places.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Board board = board_of(c.tag, c.fen);
    EXPECT_EQ(your_threatened_texts(board, c.player), c.yours);
    EXPECT_EQ(their_threatened_texts(board, c.player), c.theirs);
  }
}

// Covers the count after "once" and "twice", and the group that such a piece falls into.
TEST(ThreatTexts, HowOftenAPieceIsDefended) {
  // The white knight on d4 is attacked by the rook on d8 and defended by the
  // pawns c3 and e3 and the rook on d1: three times.
  const Board board = board_of("standard", "3rk3/8/8/8/3N4/2P1P3/8/3RK3 w - - 0 1");
  EXPECT_EQ(your_threatened_texts(board, chess::WHITE),
            std::vector<std::string>{"Your knight on d4 is attacked by the rook on d8 and defended three times."});
  // One attacker meets three defenders, and the rook is worth more than the knight it attacks.
  // Neither reason for a more urgent group applies, so the result is plain Defended.
  EXPECT_EQ(danger_of(board, sq("d4")), Danger::Defended);
}

}  // namespace
