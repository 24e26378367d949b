// Game state: outcomes by every rule, editing pieces (with crazyhouse pockets),
// attacker sets, names, repetition and taking moves back.
#include <gtest/gtest.h>

#include "chess/board.h"

using namespace chess;

namespace {

// Reports with EXPECT because ASSERT needs a function that returns void. A FEN that does not parse
// is replaced by the variant's starting board, so the caller still gets a board to work on.
Board board(const char* fen, Variant v = Variant::Standard) {
  std::string error;
  auto b = Board::from_fen(fen, v, false, &error);
  EXPECT_TRUE(b) << fen << ": " << error;
  return b.value_or(Board(v));
}

// The board comes in by value, so the caller's own stays as it was and the result has to be
// assigned. Each text is parsed on the position left by the moves before it; one that fails is
// reported and skipped.
Board after(Board b, std::initializer_list<const char*> moves) {
  for (const char* text : moves) {
    std::string error;
    auto m = b.parse_uci(text, &error);
    EXPECT_TRUE(m) << error;
    if (m) b.push(*m);
  }
  return b;
}

// No move is played here, so each position is judged from its FEN alone. A halfmove clock of 100
// is a draw and 99 is not. With white's king on g8 and black to move, a black king on a1 is too
// far away and loses, while one on b7 can still reach the eighth rank.
TEST(Outcome, EveryRule) {
  const Winner W = Winner::White, B = Winner::Black, N = Winner::None;
  struct {
    Variant variant;
    const char* fen;
    // Left as {} where the game must still be going on.
    Outcome expected;
  } cases[] = {
      {Variant::Standard, "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", {}},
      {Variant::Standard, "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", {B, EndReason::Checkmate}},
      {Variant::Standard, "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {N, EndReason::Stalemate}},
      {Variant::Standard, "8/8/4k3/8/8/3BK3/8/8 w - - 0 1", {N, EndReason::InsufficientMaterial}},
      {Variant::Standard,
       "8/8/4k3/3b4/8/3BK3/8/8 w - - 0 1",
       {N, EndReason::InsufficientMaterial}},                       // same-coloured bishops
      {Variant::Standard, "8/8/4k3/2b5/8/3BK3/8/8 w - - 0 1", {}},  // opposite colours can still mate
      {Variant::Standard, "8/8/4k3/8/8/3RK3/8/8 w - - 100 80", {N, EndReason::FiftyMoves}},
      {Variant::Standard, "8/8/4k3/8/8/3RK3/8/8 w - - 99 80", {}},
      {Variant::Suicide, "8/8/8/8/8/8/8/1n6 w - - 0 1", {W, EndReason::NoPiecesLeft}},
      {Variant::Suicide, "8/8/8/8/p7/P7/8/8 w - - 0 1", {N, EndReason::Stalemate}},
      {Variant::Suicide, "8/8/8/8/p7/P7/8/7n w - - 0 1", {W, EndReason::Stalemate}},  // fewer pieces wins
      {Variant::Atomic, "8/8/8/8/8/8/8/4K3 b - - 0 1", {W, EndReason::KingExploded}},
      {Variant::Atomic, "8/8/8/3kK3/8/8/8/8 w - - 0 1", {N, EndReason::InsufficientMaterial}},
      {Variant::KingOfTheHill, "8/8/8/3K4/8/8/8/k7 b - - 0 1", {W, EndReason::KingOnTheHill}},
      {Variant::RacingKings, "6K1/8/8/8/8/8/8/k7 w - - 0 1", {W, EndReason::KingReachedEighthRank}},
      {Variant::RacingKings,
       "6K1/8/8/8/8/8/8/k7 b - - 0 1",
       {W, EndReason::KingReachedEighthRank}},                      // black cannot follow
      {Variant::RacingKings, "6K1/1k6/8/8/8/8/8/8 b - - 0 1", {}},  // black can still draw level
      {Variant::RacingKings, "k7/6K1/8/8/8/8/8/8 w - - 0 1", {B, EndReason::KingReachedEighthRank}},  // black was first
      {Variant::RacingKings, "k5K1/8/8/8/8/8/8/8 w - - 0 1", {N, EndReason::KingReachedEighthRank}},
      {Variant::Horde, "4k3/8/8/8/8/8/8/8 w - - 0 1", {B, EndReason::HordeDestroyed}},
      {Variant::Horde, "k7/8/1Q6/8/8/8/8/8 b - - 0 1", {N, EndReason::Stalemate}},
      {Variant::ThreeCheck, "4k3/8/8/8/8/8/8/4K2R b K - 0+3 0 1", {W, EndReason::ThreeChecks}},
      {Variant::ThreeCheck, "4k3/8/8/8/8/8/8/4K3 b - - 1+3 0 1", {N, EndReason::InsufficientMaterial}},
      {Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[] w - - 0 1", {}},  // never short of material
  };
  for (const auto& c : cases) {
    Outcome o = board(c.fen, c.variant).outcome();
    EXPECT_EQ(o.reason, c.expected.reason) << c.fen << " gave " << outcome_reason_text(o.reason);
    EXPECT_EQ(o.winner, c.expected.winner) << c.fen;
  }
}

TEST(Outcome, ByPlay) {
  // Three-check: the third check ends the game at once.
  Board three = after(board("4k3/8/8/8/8/8/8/4K2R w K - 1+3 0 1", Variant::ThreeCheck), {"h1h7"});
  // White needs one more check, as 1+3 says, and the rook on h7 gives none. After Kd8, Rh8+ uses
  // up the last one.
  EXPECT_EQ(three.outcome(), Outcome{});
  three = after(three, {"e8d8", "h7h8"});
  EXPECT_EQ(three.outcome(), (Outcome{Winner::White, EndReason::ThreeChecks}));
  EXPECT_TRUE(three.is_variant_loss());
  // Under ordinary rules the king on d8 could step to d7; a finished game has no legal moves all
  // the same.
  EXPECT_EQ(three.legal_move_count(), 0);
  // Atomic: a capture next to the king blows it up.
  Board atomic = after(Board(Variant::Atomic), {"e2e4", "d7d5", "d1h5", "a7a6", "h5f7"});
  EXPECT_EQ(atomic.outcome(), (Outcome{Winner::White, EndReason::KingExploded}));
  EXPECT_TRUE(atomic.is_variant_loss());
  // The king went in the explosion on f7, so this is a loss by the variant's rule and must not
  // count as mate.
  EXPECT_FALSE(atomic.is_checkmate());
  // Repetition: the knights go out and back twice.
  Board rep = after(Board(), {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"});
  // After seven plies the starting position has stood twice, at the outset and after four plies.
  // The eighth brings it back a third time, and as after() works on a copy, that copy has to carry
  // the earlier positions along.
  EXPECT_FALSE(rep.is_repetition());
  rep = after(rep, {"f6g8"});
  EXPECT_TRUE(rep.is_repetition());
  EXPECT_EQ(rep.outcome(), (Outcome{Winner::None, EndReason::Repetition}));
  // An en-passant capture that the pin forbids does not make a position new.
  Board pinned = board("3k4/8/8/8/3pP3/8/8/3RK3 b - e3 0 1"), plain = board("3k4/8/8/8/3pP3/8/8/3RK3 b - - 0 1");
  // Taking on e3 would open the d-file from the rook on d1 to the king on d8. This key then
  // ignores the en-passant square, unlike polyglot::key, which counts it. Without the rook the
  // capture is legal and the next two keys must differ.
  EXPECT_EQ(pinned.position().key(), plain.position().key());
  Board open = board("3k4/8/8/8/3pP3/8/8/4K3 b - e3 0 1"), closed = board("3k4/8/8/8/3pP3/8/8/4K3 b - - 0 1");
  EXPECT_NE(open.position().key(), closed.position().key());
  // Fool's mate.
  Board mate = after(Board(), {"f2f3", "e7e5", "g2g4", "d8h4"});
  EXPECT_TRUE(mate.is_checkmate());
  EXPECT_EQ(mate.outcome(), (Outcome{Winner::Black, EndReason::Checkmate}));
}

// In crazyhouse a capture also fills a pocket. After exd5 and Qxd5 each side holds a pawn, shown
// as [Pp], and taking back has to empty the pockets as well.
TEST(Board, PopRestoresEverything) {
  Board b(Variant::Crazyhouse);
  const std::string start = b.fen();
  b = after(b, {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3"});
  EXPECT_EQ(b.fen(), "rnb1kbnr/ppp1pppp/8/3q4/8/2N5/PPPP1PPP/R1BQKBNR[Pp] b KQkq - 1 3");
  // pop() turns false once no move is left to take back, so this empty loop unwinds all five.
  while (b.pop()) {
  }
  EXPECT_EQ(b.fen(), start);
  EXPECT_TRUE(b.move_stack().empty());
}

// squares_of lists squares by ascending index, which fixes the order in the expected vectors: d2
// is 11 and b3 is 17.
TEST(Board, AttackersAndPieceSquares) {
  Board b = board("4k3/8/8/3r4/8/1N3B2/3R4/3QK3 w - - 0 1");
  Square d4 = parse_square("d4");
  // Rook d2 and knight b3 attack d4; the bishop on f3 does not, nor does the queen behind the rook.
  EXPECT_EQ(squares_of(b.attackers_to(d4, WHITE)), (std::vector<Square>{parse_square("d2"), parse_square("b3")}));
  EXPECT_EQ(squares_of(b.attackers_to(d4, BLACK)), (std::vector<Square>{parse_square("d5")}));
  Board start;
  EXPECT_EQ(squares_of(start.pieces(WHITE, KNIGHT)), (std::vector<Square>{parse_square("b1"), parse_square("g1")}));
  EXPECT_EQ(popcount(start.pieces(BLACK, PAWN)), 8);
  EXPECT_EQ(start.pieces(WHITE, NO_PIECE_TYPE), 0u);
}

TEST(Names, LettersTypesAndSquares) {
  EXPECT_EQ(piece_letter(make_piece(WHITE, KING)), 'K');
  EXPECT_EQ(piece_letter(make_piece(BLACK, QUEEN)), 'q');
  EXPECT_EQ(piece_letter(NO_PIECE), ' ');
  EXPECT_EQ(piece_from_letter('n'), make_piece(BLACK, KNIGHT));
  EXPECT_EQ(piece_from_letter('x'), NO_PIECE);
  const char* names[] = {"pawn", "knight", "bishop", "rook", "queen", "king"};
  // Relies on the types running from PAWN as 1 to KING as 6 without a gap, so that t - 1 indexes
  // the six names.
  for (int t = PAWN; t <= KING; ++t) EXPECT_STREQ(piece_type_name(PieceType(t)), names[t - 1]);
  EXPECT_EQ(square_name(0), "a1");
  EXPECT_EQ(square_name(63), "h8");
  // An index is rank times 8 plus file, both counted from 0: e4 is 3 * 8 + 4 = 28.
  EXPECT_EQ(parse_square("e4"), 28);
  EXPECT_EQ(file_of(28), 4);
  EXPECT_EQ(rank_of(28), 3);
  EXPECT_EQ(parse_square("e9"), SQ_NONE);
  EXPECT_EQ(parse_square("E4"), SQ_NONE);
}

}  // namespace
