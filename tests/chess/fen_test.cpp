// FEN reading and writing, including the variants' extra fields and bad input.
#include <gtest/gtest.h>

#include <fstream>

#include "chess/board.h"
#include "chess/position.h"

using namespace chess;

namespace {

// Runs FEN text through Position::from_fen and checks either what fen() writes back or the reason
// given for a refusal. Strict reading comes first: text in the written form must return unchanged,
// other spellings must come back in that form, and bad text must fail with a fitting message. The
// last test switches to FenMode::Lenient and takes positions from a reference file and from Board
// edits through fen() and back. The variant goes with each position because it decides what is
// acceptable: a lone white king loads in atomic chess but is refused in standard chess.
struct FenCase {
  Variant variant;
  bool chess960;
  const char* fen;
};

// The input doubles as the expected output, so a new case must be spelt exactly as fen() writes
// it, down to the empty brackets of a crazyhouse position with nothing in its pockets.
TEST(Fen, RoundTrips) {
  const FenCase cases[] = {
      {Variant::Standard, false, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
      {Variant::Standard, false, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
      {Variant::Standard, false, "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3"},
      {Variant::Standard, true, "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9"},
      // An inner rook is named by its file (X-FEN).
      {Variant::Standard, true, "rr4k1/8/8/8/8/8/8/RR4K1 w Bb - 0 1"},
      {Variant::Crazyhouse, false, "r1bqk2r/pppp1ppp/2n2n2/4p3/1bB1P3/2N2N2/PPPP1PPP/R1BQK2R[QNpp] w KQkq - 4 5"},
      {Variant::Crazyhouse, false, "2r1k3/1Q~6/8/8/8/8/8/4K3[] b - - 0 1"},
      {Variant::ThreeCheck, false, "rnbqkbnr/ppp1pppp/8/1B1p4/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 2+3 1 2"},
      {Variant::Horde, false, "rnbqkbnr/pppppppp/8/1PP2PP1/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP w kq - 0 1"},
      {Variant::RacingKings, false, "8/8/8/8/8/8/krbnNBRK/qrbnNBRQ w - - 0 1"},
      {Variant::Atomic, false, "8/8/8/8/8/8/8/4K3 b - - 0 40"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto pos = Position::from_fen(c.fen, c.variant, c.chess960, &error);
    // A fatal assertion, since the next line dereferences pos; the first unreadable case therefore
    // ends the test and the later ones do not run.
    ASSERT_TRUE(pos) << c.fen << ": " << error;
    EXPECT_EQ(pos->fen(), c.fen);
  }
}

TEST(Fen, ReadsOtherSpellings) {
  struct {
    Variant variant;
    bool chess960;
    const char* in;
    const char* out;
  } cases[] = {
      // Shredder-FEN castling letters.
      {Variant::Standard, true, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
      // Checks given, written after the counters.
      {Variant::ThreeCheck, false, "4k3/8/8/8/8/8/8/4K3 w - - 0 1 +2+1", "4k3/8/8/8/8/8/8/4K3 w - - 1+2 0 1"},
      // A ninth rank for the pockets.
      {Variant::Crazyhouse, false, "4k3/8/8/8/8/8/8/4K3/Qn w - - 0 1", "4k3/8/8/8/8/8/8/4K3[Qn] w - - 0 1"},
      // Missing trailing fields take their usual values.
      {Variant::Standard, false, "4k3/8/8/8/8/8/8/4K3", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
      // A castling right without its rook is void; an en passant square nobody can use is dropped.
      {Variant::Standard, false, "4k3/8/8/8/4P3/8/8/4K3 b KQ e3 0 1", "4k3/8/8/8/4P3/8/8/4K3 b - - 0 1"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto pos = Position::from_fen(c.in, c.variant, c.chess960, &error);
    ASSERT_TRUE(pos) << c.in << ": " << error;
    // In the three-check case the input counts checks given and the output counts those still
    // needed out of three: +2+1 becomes 3-2 and 3-1, written 1+2.
    EXPECT_EQ(pos->fen(), c.out);
  }
}

TEST(Fen, RejectsBadInputWithAReason) {
  struct {
    Variant variant;
    const char* fen;
    // A fragment looked for anywhere in the message, so the wording around it may change but the
    // fragment itself must stay.
    const char* reason;
  } cases[] = {
      {Variant::Standard, "", "empty"},
      {Variant::Standard, "8/8/8/8/8/8/8 w - - 0 1", "ranks"},
      {Variant::Standard, "9/8/8/8/8/8/8/8 w - - 0 1", "bad character"},
      {Variant::Standard, "rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", "squares"},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4X3 w - - 0 1", "bad character"},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K3 x - - 0 1", "side to move"},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K3 w Z - 0 1", "castling"},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K3 w - e9 0 1", "en passant"},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K3 w - e3 0 1", "wrong rank"},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K3 w - - -1 1", "halfmove"},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K3 w - - 0 x", "fullmove"},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra", "unexpected"},
      {Variant::Standard, "4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "more than one king"},
      {Variant::Standard, "8/8/8/8/8/8/8/4K3 w - - 0 1", "no king"},
      {Variant::Standard, "4k2P/8/8/8/8/8/8/4K3 w - - 0 1", "pawn"},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K2p w - - 0 1", "pawn"},
      {Variant::Standard, "4k2R/8/8/8/8/8/8/4K3 w - - 0 1", "not to move is in check"},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K3[Q] w - - 0 1", "pockets"},
      {Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[K] w - - 0 1", "pocket"},
      {Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[Q w - - 0 1", "closed"},
      {Variant::Crazyhouse, "4k3/~7/8/8/8/8/8/4K3[] w - - 0 1", "'~'"},
      {Variant::ThreeCheck, "4k3/8/8/8/8/8/8/4K3 w - - 4+1 0 1", "check counter"},
      {Variant::ThreeCheck, "4k3/8/8/8/8/8/8/4K3 w - - 0 1 +a+1", "check counter"},
      {Variant::RacingKings, "8/8/8/8/8/k6R/8/K7 b - - 0 1", "check"},
      {Variant::Atomic, "8/8/8/8/8/8/8/8 w - - 0 1", "kings"},
  };
  for (const auto& c : cases) {
    // Declared afresh for each case, so that a message left from the case before cannot satisfy
    // the search below.
    std::string error;
    EXPECT_FALSE(Position::from_fen(c.fen, c.variant, false, &error)) << c.fen;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.fen << " gave: " << error;
  }
  std::string error;
  // Six hundred digits with no rank separator are wrong in other ways too; the message must still
  // name the length.
  EXPECT_FALSE(Position::from_fen(std::string(600, '8'), Variant::Standard, false, &error));
  EXPECT_NE(error.find("too long"), std::string::npos);
}

TEST(Fen, VariantsMayLackKings) {
  // Horde's white side and suicide have no royal king; an atomic king may be gone.
  EXPECT_TRUE(Position::from_fen("4k3/8/8/8/8/8/8/PPPPPPPP w - - 0 1", Variant::Horde));
  EXPECT_TRUE(Position::from_fen("8/8/8/8/8/8/8/1N6 w - - 0 1", Variant::Suicide));
  // Kings are ordinary pieces here, so three of one colour pass where standard chess refuses two.
  EXPECT_TRUE(Position::from_fen("8/8/8/8/8/8/8/KKK5 w - - 0 1", Variant::Suicide));
  // One atomic king may be missing, but a board with neither is among the refused cases above.
  EXPECT_TRUE(Position::from_fen("4k3/8/8/8/8/8/8/8 w - - 0 1", Variant::Atomic));
  // Only the white side of horde goes without a king; here black has none either.
  EXPECT_FALSE(Position::from_fen("8/8/8/8/8/8/8/PPPPPPPP w - - 0 1", Variant::Horde));
  // Kings side by side are allowed in atomic, where neither is in check.
  EXPECT_TRUE(Position::from_fen("8/8/8/3kK3/8/8/8/8 w - - 0 1", Variant::Atomic));
}

// Saved games are read leniently: every position the game itself can reach
// loads again, however it got there.
TEST(Fen, LenientReadingTakesBackEveryReachablePosition) {
  auto round_trip = [](const Position& pos) {
    std::string error;
    // The text names neither the variant nor the chess960 setting, so both are handed over from
    // the original position.
    auto again = Position::from_fen(pos.fen(), pos.variant(), pos.is_chess960(), &error, FenMode::Lenient);
    EXPECT_TRUE(again) << pos.fen() << ": " << error;
    // The failure above is not fatal, so this return guards the dereference and lets the remaining
    // positions be tried.
    if (!again) return;
    EXPECT_EQ(again->fen(), pos.fen());
    EXPECT_TRUE(again->is_consistent());
  };
  // Every reference position.
  std::ifstream in(VELKARO_TEST_DATA "/perft.txt");
  int read = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // Fields are parted by " | ". In "chess960 | startpos | 20" the first cut ends at index 8, the
    // position starts at 9 + 2 = 11, and the second cut drops what follows it.
    std::string variant = line.substr(0, line.find(" |"));
    std::string fen = line.substr(line.find("| ") + 2);
    fen = fen.substr(0, fen.find(" |"));
    Variant v = Variant::Standard;
    const bool is960 = variant == "chess960";
    // For chess960 the name lookup is skipped and v stays Standard: it is standard chess with the
    // flag set.
    ASSERT_TRUE(is960 || variant_from_uci_name(variant, v)) << variant;
    // Number 518 is the Chess960 arrangement that equals the usual starting array.
    Position pos =
        fen == "startpos" ? (is960 ? Position::chess960(518) : Position::start(v)) : *Position::from_fen(fen, v, is960);
    round_trip(pos);
    ++read;
  }
  // A file that cannot be opened gives no lines and would pass unnoticed without this count.
  EXPECT_GT(read, 60);

  // Positions only edits and a friend's moves make: strict reading refuses them.
  auto edited = [](Variant v, const char* fen, auto edit) {
    Board b = *Board::from_fen(fen, v);
    edit(b);
    std::string error;
    // Shows that the edit took effect: had it been refused, the board would still hold the
    // starting text, which strict reading accepts.
    EXPECT_FALSE(Position::from_fen(b.fen(), v, false, &error)) << b.fen();
    return b.position();
  };
  const Square h8 = parse_square("h8"), a1 = parse_square("a1"), f6 = parse_square("f6");
  // The pockets must hold whatever the edits below drop, as drop_at refuses a piece that is not
  // there: two pawns and a knight for white, a knight for black.
  const char* zh = "4k3/8/8/8/8/8/8/4K3[PPNn] w - - 0 1";
  round_trip(edited(Variant::Crazyhouse, zh, [&](Board& b) { b.drop_at(h8, make_piece(WHITE, PAWN)); }));
  round_trip(edited(Variant::Crazyhouse, zh, [&](Board& b) {
    b.drop_at(a1, make_piece(BLACK, KNIGHT));
    b.drop_at(parse_square("h1"), make_piece(WHITE, PAWN));
  }));
  // A knight dropped so that the side not to move stands in check.
  round_trip(edited(Variant::Crazyhouse, zh, [&](Board& b) { b.drop_at(f6, make_piece(WHITE, KNIGHT)); }));
  // A friend's moves that took a king, or set a second one.
  round_trip(edited(Variant::Standard, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", [](Board& b) { b.push(Move::make(0, 60)); }));
  round_trip(edited(Variant::Standard, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1",
                    [](Board& b) { b.set_piece_at(parse_square("d4"), make_piece(BLACK, KING)); }));
  // From c3 the knight attacks the black king on a2, and racing kings allows no check at all.
  round_trip(edited(Variant::RacingKings, "8/8/8/8/8/8/krbnNBRK/qrbnNBRQ w - - 0 1",
                    [](Board& b) { b.push(Move::make(parse_square("e2"), parse_square("c3"))); }));

  // What no game can produce is still refused.
  for (const char* bad :
       {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "4k3/8/8/8/8/8/8/4K w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - e4 0 1"}) {
    // In turn: an unknown side to move, a last rank of only 4 + 1 = 5 squares, and an en passant
    // square on the fourth rank.
    EXPECT_FALSE(Position::from_fen(bad, Variant::Standard, false, nullptr, FenMode::Lenient)) << bad;
  }
}

}  // namespace
