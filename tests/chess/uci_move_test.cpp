// Moves to and from UCI text, checked and unchecked.
#include <gtest/gtest.h>

#include "chess/board.h"
#include "chess/uci.h"

using namespace chess;

namespace {

// Reads a FEN and marks the test failed if it is rejected, yet still returns a usable position,
// the variant's start, so the caller never unwraps an empty optional. EXPECT is needed here
// because ASSERT works only in functions that return void.
Position fen(const char* text, Variant v = Variant::Standard, bool c960 = false) {
  std::string error;
  auto p = Position::from_fen(text, v, c960, &error);
  EXPECT_TRUE(p) << error;
  return p.value_or(Position::start(v));
}

TEST(UciMove, EveryLegalMoveRoundTrips) {
  // Between them these cover castling in both notations, en passant on f6, drops from a pocket
  // holding a queen and a knight, and a suicide promotion.
  const Position positions[] = {
      Position::start(Variant::Standard),
      fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"),
      fen("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"),
      fen("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3"),
      fen("1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", Variant::Standard, true),
      fen("r1bqk2r/pppp1ppp/2n2n2/4p3/1bB1P3/2N2N2/PPPP1PPP/R1BQK2R[QNpp] w KQkq - 4 5", Variant::Crazyhouse),
      fen("8/P7/8/8/8/8/8/k7 w - - 0 1", Variant::Suicide),
  };
  for (const Position& p : positions) {
    MoveList list;
    generate_legal_moves(p, list);
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(list.empty());
    for (Move m : list) {
      // The text depends on the position as well as the move: castling comes out as e1g1 in
      // standard chess but as g1h1 in Chess960, so it is read back against the same p.
      std::string text = move_to_uci(p, m);
      Move back;
      ASSERT_EQ(parse_uci_move(p, text, back), MoveParse::Ok) << text;
      EXPECT_EQ(back, m) << text;
    }
  }
}

TEST(UciMove, CastlingSpellings) {
  Position standard = fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  Move two_squares, onto_rook;
  ASSERT_EQ(parse_uci_move(standard, "e1g1", two_squares), MoveParse::Ok);
  ASSERT_EQ(parse_uci_move(standard, "e1h1", onto_rook), MoveParse::Ok);
  // Both spellings must give one and the same Move, so that comparing moves does not depend on how
  // the sender wrote castling.
  EXPECT_EQ(two_squares, onto_rook);
  EXPECT_TRUE(standard.is_castling(two_squares));
  EXPECT_EQ(move_to_uci(standard, two_squares), "e1g1");
  ASSERT_EQ(parse_uci_move(standard, "e1c1", two_squares), MoveParse::Ok);
  EXPECT_EQ(move_to_uci(standard, two_squares), "e1c1");

  // Chess960: only the king onto its own rook; here the king already stands on g1.
  Position c960 = fen("1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", Variant::Standard, true);
  Move m;
  ASSERT_EQ(parse_uci_move(c960, "g1h1", m), MoveParse::Ok);
  EXPECT_TRUE(c960.is_castling(m));
  EXPECT_EQ(move_to_uci(c960, m), "g1h1");
  ASSERT_EQ(parse_uci_move(c960, "g1b1", m), MoveParse::Ok);
  EXPECT_TRUE(c960.is_castling(m));
  // Played on a copy, because c960 must stay unmoved for the last parse below.
  Position after = c960;
  after.play(m);
  // The king goes from g1 to c1 and the b1 rook to d1, while the h1 rook stays. White's rights are
  // gone, and black's are written kq although the FEN was read with HBhb.
  EXPECT_EQ(after.fen(), "1r4kr/8/8/8/8/8/8/2KR3R b kq - 1 1");
  // c1 is where the king would land, but it holds no rook, so the text does not name a castling.
  EXPECT_EQ(parse_uci_move(c960, "g1c1", m), MoveParse::Illegal);
}

TEST(UciMove, MalformedIsToldApartFromIllegal) {
  Position start = Position::start(Variant::Standard);
  Position house = Position::start(Variant::Crazyhouse);
  // Malformed is text that is no move in any position, such as a rank 9 or a king drop. Illegal is
  // well-formed text that this position does not allow, so N@e4 is illegal, not malformed, even in
  // standard chess. The null move 0000 is accepted.
  struct {
    const Position* pos;
    const char* text;
    MoveParse expected;
  } cases[] = {
      {&start, "", MoveParse::Malformed},      {&start, "e2", MoveParse::Malformed},
      {&start, "e2e9", MoveParse::Malformed},  {&start, "i2i4", MoveParse::Malformed},
      {&start, "e2e4x", MoveParse::Malformed}, {&start, "e2e4qq", MoveParse::Malformed},
      {&start, "K@e4", MoveParse::Malformed},  {&start, "X@e4", MoveParse::Malformed},
      {&start, "e2e5", MoveParse::Illegal},    {&start, "e7e5", MoveParse::Illegal},
      {&start, "e2e4q", MoveParse::Illegal},   {&start, "N@e4", MoveParse::Illegal},
      {&start, "e2e4", MoveParse::Ok},         {&start, "0000", MoveParse::Ok},
      {&house, "N@e4", MoveParse::Illegal},  // empty pocket
  };
  for (const auto& c : cases) {
    Move m;
    std::string error;
    EXPECT_EQ(parse_uci_move(*c.pos, c.text, m, &error), c.expected) << c.text;
    if (c.expected != MoveParse::Ok) {
      EXPECT_FALSE(error.empty()) << c.text;
      EXPECT_NE(error.find(c.expected == MoveParse::Malformed ? "malformed" : "illegal"), std::string::npos) << error;
    }
  }
}

TEST(UciMove, PromotionsAndDrops) {
  // Case in the pocket gives the owner: N is white's knight, q is black's queen.
  Position p = fen("4k3/1P6/8/8/8/8/8/4K3[Nq] w - - 0 1", Variant::Crazyhouse);
  Move m;
  EXPECT_EQ(parse_uci_move(p, "b7b8", m), MoveParse::Illegal);  // a promotion needs its piece
  ASSERT_EQ(parse_uci_move(p, "b7b8n", m), MoveParse::Ok);
  EXPECT_EQ(m.promotion_type(), KNIGHT);
  // A king is refused as a promotion piece here, but suicide chess accepts it below.
  EXPECT_EQ(parse_uci_move(p, "b7b8k", m), MoveParse::Illegal);
  ASSERT_EQ(parse_uci_move(p, "N@f3", m), MoveParse::Ok);
  EXPECT_EQ(move_to_uci(p, m), "N@f3");
  EXPECT_EQ(parse_uci_move(p, "Q@f3", m), MoveParse::Illegal);  // the queen is black's
  Position suicide = fen("8/P7/8/8/8/8/8/k7 w - - 0 1", Variant::Suicide);
  ASSERT_EQ(parse_uci_move(suicide, "a7a8k", m), MoveParse::Ok);
  EXPECT_EQ(m.promotion_type(), KING);
}

TEST(UciMove, UncheckedMovesAsAPeerSendsThem) {
  // A pawn sent to the last rank without a promotion piece stays a pawn there.
  Board board(*Position::from_fen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", Variant::Standard));
  Move m;
  // The checked parser calls this same text illegal; the unchecked one leaves legality aside.
  ASSERT_EQ(parse_uci_move_unchecked(board.position(), "b7b8", m), MoveParse::Ok);
  ASSERT_TRUE(board.push(m));
  EXPECT_EQ(board.piece_at(parse_square("b8")), make_piece(WHITE, PAWN));
  EXPECT_EQ(board.side_to_move(), BLACK);

  // Castling by the king's two-square step, and en passant, are recognised.
  Board castle(*Position::from_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", Variant::Standard));
  ASSERT_EQ(parse_uci_move_unchecked(castle.position(), "e1g1", m), MoveParse::Ok);
  ASSERT_TRUE(castle.push(m));
  EXPECT_EQ(castle.fen(), "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1");
  Board ep(*Position::from_fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", Variant::Standard));
  ASSERT_EQ(parse_uci_move_unchecked(ep.position(), "e5d6", m), MoveParse::Ok);
  ASSERT_TRUE(ep.push(m));
  // The black pawn on d5 must vanish although the capturing pawn lands on d6.
  EXPECT_EQ(ep.fen(), "4k3/8/3P4/8/8/8/8/4K3 b - - 0 2");

  // A move from an empty square changes nothing.
  Board start;
  EXPECT_EQ(parse_uci_move_unchecked(start.position(), "e4e5", m), MoveParse::Illegal);
  // These two moves are built by hand, bypassing the parser, so push itself has to refuse them: e4
  // is empty, and for the drop e2 is occupied and no knight is in hand.
  EXPECT_FALSE(start.push(Move::make(parse_square("e4"), parse_square("e5"))));
  EXPECT_FALSE(start.push(Move::drop(KNIGHT, parse_square("e2"))));
  EXPECT_EQ(start.fen(), Position::start(Variant::Standard).fen());
  // An illegal but well-formed move is played as sent.
  ASSERT_EQ(parse_uci_move_unchecked(start.position(), "e2e5", m), MoveParse::Ok);
  ASSERT_TRUE(start.push(m));
  EXPECT_EQ(start.piece_at(parse_square("e5")), make_piece(WHITE, PAWN));
}

TEST(UciMove, OddUncheckedMovesKeepTheBoardWhole) {
  const Square e1 = parse_square("e1"), e2 = parse_square("e2"), e4 = parse_square("e4"), a1 = parse_square("a1");
  // En passant onto the first rank, a kind of move that does not exist, a
  // castling without a rook, and a move of the side not to move.
  Board b(*Position::from_fen("4k3/8/8/8/8/8/4P3/1N2K3 w - - 0 1", Variant::Standard));
  // The pawn taken en passant would stand one rank behind the target, which for a1 is off the
  // board. The knight must simply arrive on a1.
  EXPECT_TRUE(b.push(Move::make(parse_square("b1"), a1, EN_PASSANT)));
  EXPECT_EQ(b.piece_at(a1), make_piece(WHITE, KNIGHT));
  // Each square takes six bits and the kind the top four, here 15. The refusal must leave the e2
  // pawn in place, since the next push moves it.
  EXPECT_FALSE(b.push(Move(std::uint16_t(e4 | (e2 << 6) | (15 << 12)))));
  EXPECT_TRUE(b.push(Move::make(e2, e4)));  // white again, out of turn
  EXPECT_EQ(b.piece_at(e4), make_piece(WHITE, PAWN));
  // e2 is free only because the pawn has just left it for e4.
  EXPECT_TRUE(b.push(Move::make(e1, e2, CASTLING)));  // no rook on e2: a king step
  EXPECT_EQ(b.piece_at(e2), make_piece(WHITE, KING));
  // Every query still works on a board left without kings.
  for (Variant v : {Variant::Standard, Variant::RacingKings, Variant::Atomic, Variant::KingOfTheHill}) {
    Board kingless(v);
    for (Square k : squares_of(kingless.pieces(WHITE, KING))) kingless.remove_piece_at(k);
    for (Square k : squares_of(kingless.pieces(BLACK, KING))) kingless.remove_piece_at(k);
    // The result is ignored: the call only has to return without a king to look for.
    kingless.outcome();
    // An uppercase K could also come from the castling field, so this checks that white's
    // king-side right went with the king.
    EXPECT_EQ(kingless.fen().find('K'), std::string::npos);
    // In atomic chess a side without its king has already lost, so no moves are demanded there.
    if (v != Variant::Atomic) {
      EXPECT_GT(kingless.legal_move_count(), 0) << variant_uci_name(v);
    }
  }
}

}  // namespace
