// SAN: the writer on a table of every kind of move, the reader of typed moves
// on a table of legal, illegal, ambiguous and unreadable inputs in each
// variant, and the two against each other on every legal move of many positions.
#include "chess/san.h"

#include <gtest/gtest.h>

#include "chess/board.h"
#include "perft_positions.h"
#include "test_boards.h"

using namespace chess;
using chess::testing_support::board;

namespace {

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Table moves go through the UCI parser and not the SAN reader, so the writer's test does not
// depend on the reader. A text that does not parse is reported and becomes a default Move, and the
// test goes on.
Move uci(const Board& b, const char* text) {
  auto m = b.parse_uci(text);
  EXPECT_TRUE(m) << text << " in " << b.fen();
  return m.value_or(Move());
}

}  // namespace

// A file is added if that settles the move, else the rank, else the whole square. Queens on a1, a4
// and d4 all reach d1: the one on d4 is alone on its file (Qdd1), the one on a1 shares its file
// but not its rank (Q1d1), and the one on a4 shares both (Qa4d1). With the knight on e2 pinned by
// the rook on e8, the one on b1 needs no file: Nc3.
TEST(San, WritesEveryKindOfMove) {
  struct Case {
    Variant variant;
    // When set, castling is given as the king's square and the rook's square, so g1h1 is O-O even
    // though the king ends where it stood.
    bool chess960;
    const char* fen;
    const char* move;
    // The mark # is not kept for mate: it also goes on a move that ends the game by a variant's
    // rule, even against the mover. In suicide, Kxb2# takes black's last piece, which is a win for
    // black. In three-check, Ra8 gets # with one check left to give and + with two.
    const char* san;
  } cases[] = {
      {Variant::Standard, false, START, "g1f3", "Nf3"},
      {Variant::Standard, false, START, "e2e4", "e4"},
      // disambiguation by file, by rank, by both; a pinned knight does not count
      {Variant::Standard, false, "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
      {Variant::Standard, false, "4k3/8/8/8/8/R7/8/R3K3 w - - 0 1", "a1a2", "R1a2"},
      {Variant::Standard, false, "8/8/7k/8/Q2Q4/8/8/Q6K w - - 0 1", "a4d1", "Qa4d1"},
      {Variant::Standard, false, "8/8/7k/8/Q2Q4/8/8/Q6K w - - 0 1", "a1d1", "Q1d1"},
      {Variant::Standard, false, "8/8/7k/8/Q2Q4/8/8/Q6K w - - 0 1", "d4d1", "Qdd1"},
      {Variant::Standard, false, "4r1k1/8/8/8/8/8/4N3/1N2K3 w - - 0 1", "b1c3", "Nc3"},
      // captures, en passant, promotions
      {Variant::Standard, false, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
      {Variant::Standard, false, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", "axb8=Q+"},
      {Variant::Standard, false, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", "a8=N"},
      // castling, with check, in Chess960 too (the king standing still)
      {Variant::Standard, false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
      {Variant::Standard, false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "O-O-O"},
      {Variant::Standard, false, "5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
      {Variant::Standard, true, "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "g1h1", "O-O"},
      {Variant::Standard, true, "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "g1b1", "O-O-O"},
      // check and mate
      {Variant::Standard, false, "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "a1a8", "Ra8+"},
      {Variant::Standard, false, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "Ra8#"},
      // drops
      {Variant::Crazyhouse, false, "4k3/8/8/8/8/8/8/4K3[NPp] w - - 0 1", "N@f3", "N@f3"},
      {Variant::Crazyhouse, false, "4k3/8/8/8/8/8/8/4K3[NPp] w - - 0 1", "P@e4", "P@e4"},
      {Variant::Crazyhouse, false, "4k3/8/8/8/8/8/8/4K3[NPp] w - - 0 1", "N@d6", "N@d6+"},
      // the variants' own ends and checks
      {Variant::Atomic, false, "4k3/4q3/8/8/8/8/4R3/4K3 w - - 0 1", "e2e7", "Rxe7#"},
      {Variant::Atomic, false, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8+"},
      {Variant::Suicide, false, "8/P7/8/8/8/8/8/k7 w - - 0 1", "a7a8k", "a8=K"},
      {Variant::Suicide, false, "8/8/8/8/8/8/1p6/K7 w - - 0 1", "a1b2", "Kxb2#"},
      {Variant::KingOfTheHill, false, "8/8/8/8/8/4K3/8/k7 w - - 0 1", "e3d4", "Kd4#"},
      {Variant::ThreeCheck, false, "4k3/8/8/8/8/8/8/R3K3 w - - 1+3 0 1", "a1a8", "Ra8#"},
      {Variant::ThreeCheck, false, "4k3/8/8/8/8/8/8/R3K3 w - - 2+3 0 1", "a1a8", "Ra8+"},
  };
  for (const Case& c : cases) {
    const Board b = board(c.fen, c.variant, c.chess960);
    // The move is not played on b: the writer gets the position before it and has to find check or
    // the end of the game itself.
    EXPECT_EQ(to_san(b.position(), uci(b, c.move)), c.san) << c.fen << " " << c.move;
  }
}

namespace {

// What the reader made of a text, in one line: "e2e4", "open a7a8q",
// "ask b1d2 f3d2", "drop N f3", or the refusal with what it names.
std::string reading(const Board& b, const char* text) {
  const TypedMove t = read_typed_move(b.position(), text);
  switch (t.kind) {
    case TypedMove::Played:
      // If no promotion piece was typed, t.move still holds a full move with a queen filled in, so
      // a8 reads as "open a7a8q". Board's uci() writes castling the board's way: e1g1 in standard
      // chess, g1h1 in Chess960.
      return (t.promotion_open ? "open " : "") + b.uci(t.move);
    case TypedMove::Drop:
      // The result gives a piece type without a colour; WHITE serves only to get a capital letter.
      return std::string("drop ") + piece_letter(make_piece(WHITE, t.drop_type)) + " " + square_name(t.to);
    case TypedMove::Ambiguous: {
      std::string out = t.promotion_open ? "ask open" : "ask";
      // The order of the choices is part of the expected text: b1d2 before f3d2, c4d5 before e4d5.
      for (Move m : t.choices) out += " " + b.uci(m);
      return out;
    }
    // The other three kinds return from the switch; a refusal goes on to the code below.
    case TypedMove::Refused:
      break;
  }
  // Indexed by the numeric value of TypedRefusal, so the list has to follow that enum's order and
  // grow with it; a value without a name here would read past the end of the array.
  static const char* const NAMES[] = {"unreadable",   "no piece",      "cannot",     "empty",
                                      "not yours",    "king in check", "own king",   "race check",
                                      "must capture", "no castling",   "not allowed"};
  std::string out = NAMES[int(t.refusal)];
  // These are pieces of the typed kind that are on the board but cannot make the move: for Nd4
  // from the start, b1 and g1.
  for (Square s : t.pieces) out += " " + square_name(s);
  if (t.refusal == TypedRefusal::CannotCastle) out += t.king_side ? " king side" : " queen side";
  // The origin is set only for some refusals. Typing e3e4 gives "empty from e3", while e2e5 has
  // its pawn among the pieces instead and reads "cannot e2".
  if (is_square(t.from)) out += " from " + square_name(t.from);
  return out;
}

}  // namespace

// A lower-case b can be a file or a bishop. bxc3 is the pawn's capture if b2 can take on c3; with
// c3 empty, or the pawn on a2, the bishop on e1 goes there; with the bishop shut in on a1 behind
// b2, neither can and the refusal names the pawn. Wrong capture and check marks do no harm: Nxf3+
// from the start still reads as g1f3.
TEST(San, ReadsTypedMovesInEveryVariant) {
  struct Case {
    // Some refusals in the table come from one variant's rules: "own king" from atomic, "must
    // capture" from suicide, "race check" from racing kings.
    Variant variant;
    bool chess960;
    const char* fen;
    // A drop is accepted even if the pocket lacks the piece: b@c4 reads as "drop B c4" though
    // white holds only a knight and a pawn.
    const char* typed;
    // In the form that reading() gives. When a pawn move typed by its target alone is refused, the
    // side's pawns on that file are named, so e6 in the horde position lists e1, e2, e3 and e4.
    const char* read;
  } cases[] = {
      // SAN and coordinates, either case, with the marks that only comment
      {Variant::Standard, false, START, "e4", "e2e4"},
      {Variant::Standard, false, START, "E4", "e2e4"},
      {Variant::Standard, false, START, "e2e4", "e2e4"},
      {Variant::Standard, false, START, " e2-e4 ", "e2e4"},
      {Variant::Standard, false, START, "Nf3", "g1f3"},
      {Variant::Standard, false, START, "nf3", "g1f3"},
      {Variant::Standard, false, START, "Nf3!?", "g1f3"},
      {Variant::Standard, false, START, "Nxf3+", "g1f3"},
      {Variant::Standard, false, START, "Ng1f3", "g1f3"},
      {Variant::Standard, false, START, "g1f3", "g1f3"},
      {Variant::Standard, false, START, "b4", "b2b4"},
      {Variant::Standard, false, START, "B4", "b2b4"},
      // illegal: the pieces named, or none, or why not
      {Variant::Standard, false, START, "Nd4", "cannot b1 g1"},
      {Variant::Standard, false, START, "Bb4", "cannot c1 f1"},
      {Variant::Standard, false, START, "Qh5", "cannot d1"},
      {Variant::Standard, false, START, "e5", "cannot e2"},
      {Variant::Standard, false, START, "e2e5", "cannot e2"},
      {Variant::Standard, false, START, "Ne5", "cannot b1 g1"},
      {Variant::Standard, false, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", "Nf3", "no piece"},
      {Variant::Standard, false, START, "e3e4", "empty from e3"},
      {Variant::Standard, false, START, "e7e5", "not yours from e7"},
      {Variant::Standard, false, START, "O-O", "no castling king side"},
      {Variant::Standard, false, "4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", "Nc3", "king in check from e2"},
      {Variant::Standard, false, "4k3/8/8/8/8/8/r7/4K3 w - - 0 1", "Ke2", "king in check from e1"},
      // unreadable
      {Variant::Standard, false, START, "hello", "unreadable"},
      {Variant::Standard, false, START, "", "unreadable"},
      {Variant::Standard, false, START, "Nz9", "unreadable"},
      {Variant::Standard, false, START, "e9", "unreadable"},
      {Variant::Standard, false, START, "e4=Q", "unreadable"},
      {Variant::Standard, false, START, "Nf3=Q", "unreadable"},
      {Variant::Standard, false, START, "ee4", "unreadable"},
      {Variant::Standard, false, START, "K@e4", "unreadable"},
      {Variant::Standard, false, START, "N@", "unreadable"},
      // a lower-case b: the pawn's capture when legal, else the bishop
      {Variant::Standard, false, "4k3/8/8/8/8/2n5/1P6/4B1K1 w - - 0 1", "bxc3", "b2c3"},
      {Variant::Standard, false, "4k3/8/8/8/8/2n5/1P6/4B1K1 w - - 0 1", "bc3", "b2c3"},
      {Variant::Standard, false, "4k3/8/8/8/8/2n5/1P6/4B1K1 w - - 0 1", "Bxc3", "e1c3"},
      {Variant::Standard, false, "4k3/8/8/8/8/2n5/P7/4B1K1 w - - 0 1", "bxc3", "e1c3"},
      {Variant::Standard, false, "4k3/8/8/8/8/8/1P6/4B1K1 w - - 0 1", "bxc3", "e1c3"},
      {Variant::Standard, false, "4k3/8/8/8/8/8/1P6/B3K3 w - - 0 1", "bxc3", "cannot b2"},
      {Variant::Standard, false, "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "bb4", "cannot c1"},
      // ambiguous: a question, or the disambiguation that settles it
      {Variant::Standard, false, "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nd2", "ask b1d2 f3d2"},
      {Variant::Standard, false, "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nbd2", "b1d2"},
      {Variant::Standard, false, "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "N3d2", "f3d2"},
      {Variant::Standard, false, "4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", "d5", "ask c4d5 e4d5"},
      {Variant::Standard, false, "4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", "cxd5", "c4d5"},
      {Variant::Standard, false, "4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", "ed5", "e4d5"},
      {Variant::Standard, false, "4k3/8/8/3p4/3P4/8/8/4K3 w - - 0 1", "d5", "cannot d4"},
      // promotion: the piece typed, or the question still open
      {Variant::Standard, false, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8=Q", "a7a8q"},
      {Variant::Standard, false, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8Q", "a7a8q"},
      {Variant::Standard, false, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8=n", "a7a8n"},
      {Variant::Standard, false, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "axb8r", "a7b8r"},
      {Variant::Standard, false, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8b", "a7a8b"},
      {Variant::Standard, false, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8", "open a7a8q"},
      {Variant::Standard, false, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8", "open a7b8q"},
      {Variant::Standard, false, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8=K", "unreadable"},
      {Variant::Standard, false, "2r3k1/1P6/8/8/8/8/8/4K3 w - - 0 1", "b8", "open b7b8q"},
      {Variant::Standard, false, "2r3k1/1P6/8/8/8/8/8/4K3 w - - 0 1", "bxc8", "open b7c8q"},
      // castling every way it is written; en passant
      {Variant::Standard, false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", "e1g1"},
      {Variant::Standard, false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "0-0-0", "e1c1"},
      {Variant::Standard, false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "o-o+", "e1g1"},
      {Variant::Standard, false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "e1g1"},
      {Variant::Standard, false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "Kg1", "e1g1"},
      {Variant::Standard, false, "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O", "e8c8"},
      {Variant::Standard, false, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6"},
      {Variant::Standard, false, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6 e.p.", "e5d6"},
      {Variant::Standard, false, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "d6", "e5d6"},
      {Variant::Standard, true, "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "O-O", "g1h1"},
      {Variant::Standard, true, "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "O-O-O", "g1b1"},
      {Variant::Standard, true, "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "g1b1", "g1b1"},
      {Variant::Standard, true, "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "Kc1", "g1b1"},
      // drops: read, not judged (the pocket is the game's)
      {Variant::Crazyhouse, false, "4k3/8/8/8/8/8/8/4K3[NPp] w - - 0 1", "N@f3", "drop N f3"},
      {Variant::Crazyhouse, false, "4k3/8/8/8/8/8/8/4K3[NPp] w - - 0 1", "n@f3", "drop N f3"},
      {Variant::Crazyhouse, false, "4k3/8/8/8/8/8/8/4K3[NPp] w - - 0 1", "@e4", "drop P e4"},
      {Variant::Crazyhouse, false, "4k3/8/8/8/8/8/8/4K3[NPp] w - - 0 1", "P@e4", "drop P e4"},
      {Variant::Crazyhouse, false, "4k3/8/8/8/8/8/8/4K3[NPp] w - - 0 1", "b@c4", "drop B c4"},
      {Variant::Crazyhouse, false, "4k3/8/8/8/8/8/8/4K3[NPp] w - - 0 1", "Ke2", "e1e2"},
      // atomic, suicide, racing kings, the hill, three checks, horde
      {Variant::Atomic, false, "4k3/4q3/8/8/8/8/4R3/4K3 w - - 0 1", "Rxe7", "e2e7"},
      {Variant::Atomic, false, "4k3/8/8/8/8/8/4q3/4K3 w - - 0 1", "Kxe2", "own king from e1"},
      {Variant::Suicide, false, "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "Ke2", "must capture from e1"},
      {Variant::Suicide, false, "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "Kxd2", "e1d2"},
      {Variant::Suicide, false, "8/P7/8/8/8/8/8/k7 w - - 0 1", "a8=K", "a7a8k"},
      {Variant::Suicide, false, "8/P7/8/8/8/8/8/k7 w - - 0 1", "a8k", "a7a8k"},
      {Variant::Suicide, false, "8/P7/8/8/8/8/8/k7 w - - 0 1", "a8", "open a7a8q"},
      {Variant::RacingKings, false, "8/8/8/8/8/k7/8/1R5K w - - 0 1", "Rb3", "race check from b1"},
      {Variant::RacingKings, false, "8/8/8/8/8/k7/8/1R5K w - - 0 1", "Kg2", "h1g2"},
      {Variant::KingOfTheHill, false, "8/8/8/8/8/4K3/8/k7 w - - 0 1", "Kd4", "e3d4"},
      {Variant::ThreeCheck, false, "4k3/8/8/8/8/8/8/R3K3 w - - 1+3 0 1", "Ra8+", "a1a8"},
      {Variant::Horde, false, "rnbqkbnr/pppppppp/8/1PP2PP1/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP w kq - 0 1", "b6",
       "b5b6"},
      {Variant::Horde, false, "rnbqkbnr/pppppppp/8/1PP2PP1/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP w kq - 0 1", "e6",
       "cannot e1 e2 e3 e4"},
  };
  for (const Case& c : cases) {
    const Board b = board(c.fen, c.variant, c.chess960);
    // The quotes make an empty text, or one with spaces around it, visible in the message.
    EXPECT_EQ(reading(b, c.typed), c.read) << variant_uci_name(c.variant) << " " << c.fen << ": '" << c.typed << "'";
  }
}

// Every legal move of the perft positions, in every variant, and of the
// positions one move on: written, then read back as that same move.
TEST(San, EveryLegalMoveReadsBackAsItself) {
  const std::vector<PerftCase> cases = load_cases();
  // With no cases loaded the loops below would not run once, and the test would pass without
  // checking a move.
  ASSERT_FALSE(cases.empty());
  for (const PerftCase& c : cases) {
    const std::vector<Position> positions = with_children(setup(c));
    for (const Position& pos : positions) {
      MoveList moves;
      generate_legal_moves(pos, moves);
      for (Move m : moves) {
        // Writer and reader get the same position, with m not yet played, because the text has its
        // meaning only there: whether a file or rank is needed depends on the other pieces.
        const std::string san = to_san(pos, m);
        const TypedMove t = read_typed_move(pos, san);
        // The reader returns a drop as a piece type and a square, not as a Move, so the move is
        // put together again before it is compared.
        if (m.is_drop()) {
          ASSERT_EQ(t.kind, TypedMove::Drop) << san << " in " << pos.fen();
          EXPECT_EQ(Move::drop(t.drop_type, t.to), m) << san << " in " << pos.fen();
        } else {
          // A text with too little disambiguation would come back as Ambiguous and fail here.
          // ASSERT ends the whole test at that point, since t.move is worth comparing only for a
          // move that was read as Played.
          ASSERT_EQ(t.kind, TypedMove::Played) << san << " in " << pos.fen();
          EXPECT_EQ(t.move, m) << san << " in " << pos.fen();
          // The reader fills in a queen when no promotion piece is given, so a queen promotion
          // written without its =Q would still equal m. This flag is what tells the two apart.
          EXPECT_FALSE(t.promotion_open) << san;
        }
      }
    }
  }
}
