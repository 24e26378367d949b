// What the game and a friend's messages do to a board: moves of every reading,
// plain placement and pockets, the description of a move before it is made,
// the history an edit keeps, and a board made while the program starts.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "chess/board.h"
#include "chess/uci.h"
#include "chess/variant_rules.h"
#include "move_replay.h"
#include "test_boards.h"

using namespace chess;

namespace {

// Made during static initialisation, like the game's shared board.
Board board_made_at_start_up(Variant::Standard);

Square sq(const char* name) { return parse_square(name); }

using testing_support::board;
using testing_support::play;

void expect_consistent(const Board& b) {
  std::string why;
  EXPECT_TRUE(b.is_consistent(&why)) << why << " in " << b.fen();
}

TEST(UntrustedMoves, AreReadOnlyAsTheirConditionsAllow) {
  struct Case {
    Variant variant;
    const char* fen;
    Move move;
    const char* after;  // empty: refused, nothing changes
  } cases[] = {
      // Castling with pieces in between and out of turn: a plain king move onto its rook.
      {Variant::Standard, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
       Move::make(sq("e8"), sq("h8"), CASTLING), "rnbq1bnk/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQ - 1 2"},
      {Variant::Standard, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1",
       Move::make(sq("e8"), sq("h8"), CASTLING), "rnbq1bnk/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQ - 1 1"},
      // Castling without the right to: a plain move.
      {Variant::Standard, "r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", Move::make(sq("e1"), sq("h1"), CASTLING),
       "r3k2r/8/8/8/8/8/8/R6K b kq - 1 1"},
      // Castling whose conditions hold is castling.
      {Variant::Standard, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", Move::make(sq("e1"), sq("a1"), CASTLING),
       "r3k2r/8/8/8/8/8/8/2KR3R b kq - 1 1"},
      // En passant onto an occupied square, with no en-passant square: the plain capture.
      {Variant::Horde, rules::start_fen(Variant::Horde), Move::make(sq("g5"), sq("g8"), EN_PASSANT),
       "rnbqkbPr/pppppppp/8/1PP2P2/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP b kq - 0 1"},
      // En passant where it really is one.
      {Variant::Standard, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", Move::make(sq("e5"), sq("d6"), EN_PASSANT),
       "4k3/8/3P4/8/8/8/8/4K3 b - - 0 2"},
      // A promotion by a piece that is no pawn, or short of the last rank: a plain move.
      {Variant::Standard, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", Move::promotion(sq("a1"), sq("a8"), QUEEN),
       "R3k3/8/8/8/8/8/8/4K3 b - - 1 1"},
      {Variant::Standard, "4k3/8/8/8/8/8/P7/4K3 w - - 0 1", Move::promotion(sq("a2"), sq("a3"), QUEEN),
       "4k3/8/8/8/8/P7/8/4K3 b - - 0 1"},
      // A king promotion outside suicide: the pawn stays a pawn.
      {Variant::Standard, "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", Move::promotion(sq("a7"), sq("a8"), KING),
       "P3k3/8/8/8/8/8/8/4K3 b - - 0 1"},
      // A move onto a piece of one's own clears that square; no pocket gains it.
      {Variant::Crazyhouse, "4k3/8/8/8/8/8/8/R3K3[] w - - 0 1", Move::make(sq("e1"), sq("a1")),
       "4k3/8/8/8/8/8/8/K7[] b - - 1 1"},
      // A pawn made to jump two squares over a piece, beside an enemy pawn: no en-passant square.
      {Variant::Standard, "4k3/2p5/2P5/1P6/8/8/8/4K3 b - - 0 1", Move::make(sq("c7"), sq("c5")),
       "4k3/8/2P5/1Pp5/8/8/8/4K3 w - - 0 2"},
      // A two-step that captures, beside an enemy pawn: no en-passant square, and in
      // atomic chess the pawn is gone in the blast.
      {Variant::Standard, "4k3/3p4/8/3QP3/8/8/8/4K3 b - - 0 1", Move::make(sq("d7"), sq("d5")),
       "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 2"},
      {Variant::Atomic, "4k3/3p4/8/3QP3/8/8/8/4K3 b - - 0 1", Move::make(sq("d7"), sq("d5")),
       "4k3/8/8/4P3/8/8/8/4K3 w - - 0 2"},
      // Refused: an empty origin, the same square, a kind that does not exist, a drop onto a piece.
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", Move::make(sq("e4"), sq("e5")), ""},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", Move::make(sq("e1"), sq("e1")), ""},
      {Variant::Standard, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", Move(std::uint16_t(sq("e2") | (sq("e1") << 6) | (12 << 12))),
       ""},
      {Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[N] w - - 0 1", Move::drop(KNIGHT, sq("e8")), ""},
      {Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[N] w - - 0 1", Move::drop(KING, sq("e4")), ""},
  };
  for (const Case& c : cases) {
    Board b = board(c.fen, c.variant);
    const std::string before = b.fen();
    const bool pushed = b.push(c.move);
    EXPECT_EQ(pushed, *c.after != '\0') << c.fen;
    EXPECT_EQ(b.fen(), pushed ? std::string(c.after) : before) << c.fen;
    expect_consistent(b);
    // No piece the squares do not show: the bitboards list exactly what stands.
    for (Color col : {WHITE, BLACK})
      for (int t = PAWN; t <= KING; ++t)
        for (Square s : squares_of(b.pieces(col, PieceType(t))))
          EXPECT_EQ(b.piece_at(s), make_piece(col, PieceType(t))) << c.fen;
  }
}

TEST(Editing, IsPlainPlacementAndPocketsAreExplicit) {
  // A promotion done as an edit: the pawn moves, then becomes a queen; no pocket changes.
  Board b = board("4k3/1P6/8/8/8/8/8/4K3[Q] w - - 0 1", Variant::Crazyhouse);
  ASSERT_TRUE(b.push(Move::make(sq("b7"), sq("b8"))));
  ASSERT_TRUE(b.promote_at(sq("b8"), QUEEN));
  EXPECT_EQ(b.fen(), "1Q~2k3/8/8/8/8/8/8/4K3[Q] b - - 0 1");
  EXPECT_FALSE(b.promote_at(sq("e8"), QUEEN));  // a king is no pawn
  // Trial placements, as the computer tries its drops, leave the pockets alone.
  Board trial = board("4k3/8/8/8/8/8/8/4K3[n] b - - 0 1", Variant::Crazyhouse);
  for (const char* s : {"a3", "b3", "c3"}) {
    ASSERT_TRUE(trial.set_piece_at(sq(s), make_piece(BLACK, KNIGHT)));
    EXPECT_EQ(trial.remove_piece_at(sq(s)), make_piece(BLACK, KNIGHT));
  }
  EXPECT_EQ(trial.fen(), "4k3/8/8/8/8/8/8/4K3[n] b - - 0 1");
  // A capture goes into the capturer's pocket, a promoted piece as a pawn; a drop comes out of it.
  Board c = board("4k3/8/8/3n4/8/8/8/Q~3K3[] w - - 0 1", Variant::Crazyhouse);
  EXPECT_EQ(c.capture_at(sq("d5")), make_piece(BLACK, KNIGHT));
  EXPECT_EQ(c.capture_at(sq("a1")), make_piece(WHITE, QUEEN));
  EXPECT_EQ(c.fen(), "4k3/8/8/8/8/8/8/4K3[Np] w - - 0 1");
  EXPECT_FALSE(c.drop_at(sq("f3"), make_piece(WHITE, BISHOP)));  // not in the pocket
  EXPECT_FALSE(c.drop_at(sq("e1"), make_piece(WHITE, KNIGHT)));  // square taken
  ASSERT_TRUE(c.drop_at(sq("f3"), make_piece(WHITE, KNIGHT)));
  EXPECT_TRUE(c.add_to_pocket(BLACK, ROOK));
  EXPECT_FALSE(c.add_to_pocket(BLACK, KING));
  EXPECT_FALSE(c.take_from_pocket(WHITE, QUEEN));
  EXPECT_EQ(c.fen(), "4k3/8/8/8/8/5N2/8/4K3[rp] w - - 0 1");
  // Outside crazyhouse there are no pockets; castling rights follow their rook.
  Board s = board("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  EXPECT_FALSE(s.add_to_pocket(WHITE, PAWN));
  EXPECT_EQ(s.capture_at(sq("h1")), make_piece(WHITE, ROOK));
  EXPECT_EQ(s.fen(), "r3k2r/8/8/8/8/8/8/R3K3 w Qkq - 0 1");
  // Impossible pieces and squares are refused with nothing changed.
  const std::string before = s.fen();
  EXPECT_FALSE(s.set_piece_at(sq("d4"), Piece(7)));
  EXPECT_FALSE(s.set_piece_at(sq("d4"), Piece(15)));
  EXPECT_FALSE(s.set_piece_at(sq("d4"), Piece(8)));
  EXPECT_FALSE(s.set_piece_at(64, make_piece(WHITE, QUEEN)));
  EXPECT_EQ(s.remove_piece_at(-1), NO_PIECE);
  EXPECT_EQ(s.fen(), before);
  for (const Board* each : {&b, &trial, &c, &s}) expect_consistent(*each);
}

TEST(Castling, TakesAPromotedRooksMarkAlong) {
  // A position may give castling rights to a rook marked as promoted.
  for (const char* move : {"e1g1", "e1c1"}) {
    Board b = board("r3k2r/8/8/8/8/8/8/R~3K2R~[] w KQkq - 0 1", Variant::Crazyhouse);
    play(b, {move});
    expect_consistent(b);
    const Square rook = sq(std::string(move) == "e1g1" ? "f1" : "d1");
    EXPECT_EQ(b.fen(), std::string(move) == "e1g1" ? "r3k2r/8/8/8/8/8/8/R~4R~K1[] b kq - 1 1"
                                                   : "r3k2r/8/8/8/8/8/8/2KR~3R~[] b kq - 1 1");
    EXPECT_EQ(b.capture_at(rook), make_piece(WHITE, ROOK));
    EXPECT_NE(b.fen().find("[p]"), std::string::npos) << "a promoted rook is captured as a pawn";
  }
}

TEST(Editing, KeepsTheHistory) {
  Board b;
  play(b, {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"});
  // Putting a piece and taking it away again leaves the same position: the
  // next return of the knights is still the third repetition.
  ASSERT_TRUE(b.set_piece_at(sq("d4"), make_piece(WHITE, QUEEN)));
  EXPECT_EQ(b.remove_piece_at(sq("d4")), make_piece(WHITE, QUEEN));
  EXPECT_EQ(b.move_stack().size(), 7u);
  play(b, {"f6g8"});
  EXPECT_TRUE(b.is_repetition());
  // Taking back a move takes back the edits made after it.
  Board p = board("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  ASSERT_TRUE(p.push(Move::make(sq("b7"), sq("b8"))));
  ASSERT_TRUE(p.promote_at(sq("b8"), ROOK));
  ASSERT_TRUE(p.pop());
  EXPECT_EQ(p.fen(), "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  expect_consistent(b);
  expect_consistent(p);
}

// The positions a game went through, edits in their place: an edit after a
// move is in the position before the next move, never in the one the move led to.
TEST(Editing, PositionsBeforeAndAfterEachMove) {
  Board b = board("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R[] w KQkq - 2 3", Variant::Crazyhouse);
  play(b, {"f3e5"});
  ASSERT_TRUE(b.add_to_pocket(BLACK, BISHOP));
  ASSERT_TRUE(b.drop_at(sq("d4"), make_piece(BLACK, BISHOP)));
  play(b, {"c6e5"});
  ASSERT_EQ(b.move_stack().size(), 2u);
  EXPECT_EQ(b.position_before(0).fen(), "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R[] w KQkq - 2 3");
  EXPECT_EQ(b.position_after(0).fen(), "r1bqkbnr/pppp1ppp/2n5/4N3/4P3/8/PPPP1PPP/RNBQKB1R[P] b KQkq - 0 3");
  EXPECT_EQ(b.position_before(1).fen(), "r1bqkbnr/pppp1ppp/2n5/4N3/3bP3/8/PPPP1PPP/RNBQKB1R[P] b KQkq - 0 3");
  EXPECT_EQ(b.position_after(1).fen(), b.fen());
  EXPECT_EQ(b.position_before(2).fen(), b.fen());
}

// The run of moves an engine is told about: where it starts and the moves since, as UCI text.
std::string run_of_moves(const Board& b) {
  Position p = b.setup_position();
  std::string out = p.fen() + " |";
  for (Move m : b.moves_since_setup()) {
    out += ' ' + move_to_uci(p, m);
    p.play(m);
  }
  return out;
}

TEST(Editing, StartsTheRunOfMovesAnEngineIsTold) {
  const std::string start = Board().fen();
  const std::string edited = "rnbqkbnr/1ppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";
  const std::string after_null = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 1 2";
  auto move = [](const char* text) {
    return [=](Board& b) {
      auto m = b.parse_uci(text);
      return m && b.push(*m);
    };
  };
  auto pop = [](Board& b) { return b.pop(); };
  struct Step {
    std::function<bool(Board&)> act;
    std::string run;
  } steps[] = {
      {move("e2e4"), start + " | e2e4"},
      {move("e7e5"), start + " | e2e4 e7e5"},
      {[](Board& b) { return b.remove_piece_at(sq("a7")) != NO_PIECE; }, edited + " |"},
      {move("g1f3"), edited + " | g1f3"},
      {move("b8c6"), edited + " | g1f3 b8c6"},
      {pop, edited + " | g1f3"},
      {pop, edited + " |"},
      // Taking back the move before the edit takes the edit back too.
      {pop, start + " | e2e4"},
      {[](Board& b) { return b.push(Move::null()); }, after_null + " |"},
      {move("d2d4"), after_null + " | d2d4"},
      {pop, after_null + " |"},
      {pop, start + " | e2e4"},
      // A friend's move the rules do not allow: a pawn three squares ahead.
      {[](Board& b) { return b.push(Move::make(sq("d7"), sq("d4"))); },
       "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2 |"},
      {pop, start + " | e2e4"},
      {pop, start + " |"},
      {pop, start + " |"},  // nothing left to take back
  };
  Board b;
  int n = 0;
  for (auto& step : steps) {
    step.act(b);
    EXPECT_EQ(run_of_moves(b), step.run) << "step " << n;
    expect_consistent(b);
    ++n;
  }
}

TEST(Editing, EveryKindOfEditStartsARun) {
  std::function<bool(Board&)> edits[] = {
      [](Board& b) { return b.set_piece_at(sq("d4"), make_piece(WHITE, KNIGHT)); },
      [](Board& b) { return b.remove_piece_at(sq("a2")) != NO_PIECE; },
      [](Board& b) { return b.capture_at(sq("a7")) != NO_PIECE; },
      [](Board& b) { return b.drop_at(sq("a3"), make_piece(WHITE, PAWN)); },
      [](Board& b) { return b.add_to_pocket(BLACK, QUEEN); },
      [](Board& b) { return b.take_from_pocket(WHITE, PAWN); },
      [](Board& b) { return b.promote_at(sq("d5"), QUEEN); },
      [](Board& b) {
        b.set_side_to_move(WHITE);
        return true;
      },
  };
  for (auto& edit : edits) {
    Board b(Variant::Crazyhouse);
    play(b, {"e2e4", "d7d5", "e4d5"});  // white holds a pawn
    ASSERT_TRUE(edit(b));
    EXPECT_EQ(b.setup_position().fen(), b.fen());
    EXPECT_TRUE(b.moves_since_setup().empty()) << b.fen();
    expect_consistent(b);
  }
}

TEST(Editing, BoardMadeAtStartUpSeesRepetition) {
  Board b = board_made_at_start_up;
  play(b, {"b1c3", "b8c6", "c3b1", "c6b8", "b1c3", "b8c6", "c3b1"});
  EXPECT_FALSE(b.is_repetition());
  play(b, {"c6b8"});
  EXPECT_TRUE(b.is_repetition());
}

TEST(Description, SaysWhatTheMoveDoes) {
  auto describe = [](const char* fen, Variant v, const char* move, bool chess960 = false) {
    Board b = board(fen, v, chess960);
    auto m = b.parse_uci(move);
    EXPECT_TRUE(m) << move << " in " << fen;
    auto d = b.describe(m.value_or(Move::null()));
    EXPECT_TRUE(d);
    return d.value_or(MoveDescription{});
  };
  // Standard castling: the king goes to g1, the rook from h1 to f1.
  auto castle = describe("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", Variant::Standard, "e1g1");
  EXPECT_TRUE(castle.castling);
  EXPECT_EQ(castle.from, sq("e1"));
  EXPECT_EQ(castle.to, sq("g1"));
  EXPECT_EQ(castle.rook_from, sq("h1"));
  EXPECT_EQ(castle.rook_to, sq("f1"));
  EXPECT_EQ(castle.piece, make_piece(WHITE, KING));
  EXPECT_EQ(castle.captured, NO_PIECE);
  // Chess960, the king already on its castling square.
  auto c960 = describe("1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", Variant::Standard, "g1b1", true);
  EXPECT_EQ(c960.to, sq("c1"));
  EXPECT_EQ(c960.rook_from, sq("b1"));
  EXPECT_EQ(c960.rook_to, sq("d1"));
  // En passant: the pawn taken stands beside, not on the destination.
  auto ep = describe("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", Variant::Standard, "e5d6");
  EXPECT_TRUE(ep.en_passant);
  EXPECT_EQ(ep.captured, make_piece(BLACK, PAWN));
  EXPECT_EQ(ep.captured_square, sq("d5"));
  EXPECT_EQ(ep.to, sq("d6"));
  // A capture that promotes.
  auto promo = describe("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", Variant::Standard, "a7b8n");
  EXPECT_EQ(promo.captured, make_piece(BLACK, ROOK));
  EXPECT_EQ(promo.promotion, make_piece(WHITE, KNIGHT));
  // A drop has no origin.
  auto drop = describe("4k3/8/8/8/8/8/8/4K3[n] b - - 0 1", Variant::Crazyhouse, "N@f3");
  EXPECT_TRUE(drop.drop);
  EXPECT_EQ(drop.from, SQ_NONE);
  EXPECT_EQ(drop.to, sq("f3"));
  EXPECT_EQ(drop.piece, make_piece(BLACK, KNIGHT));
  EXPECT_EQ(Move::drop(QUEEN, sq("f3")).from(), SQ_NONE);
  // Atomic: the pieces around the capture are destroyed in square order, pawns
  // survive, and the capturing piece goes last.
  auto blast = describe("4k3/8/8/2bnp3/2N5/8/8/4K3 w - - 0 1", Variant::Atomic, "c4d6");
  EXPECT_EQ(blast.captured, NO_PIECE);  // d6 is empty: no capture, no blast
  EXPECT_TRUE(blast.destroyed.empty());
  auto atomic = describe("4k3/8/3q4/2bnp3/2N5/8/8/4K3 w - - 0 1", Variant::Atomic, "c4d6");
  EXPECT_EQ(atomic.captured, make_piece(BLACK, QUEEN));
  EXPECT_EQ(atomic.destroyed, (std::vector<PlacedPiece>{{sq("c5"), make_piece(BLACK, BISHOP)},
                                                        {sq("d5"), make_piece(BLACK, KNIGHT)},
                                                        {sq("d6"), make_piece(WHITE, KNIGHT)}}));
  // Atomic en passant: the blast is around the destination.
  auto atomic_ep = describe("4k3/8/2N5/3pP3/8/8/8/4K3 w - d6 0 2", Variant::Atomic, "e5d6");
  EXPECT_EQ(atomic_ep.captured_square, sq("d5"));
  EXPECT_EQ(atomic_ep.destroyed,
            (std::vector<PlacedPiece>{{sq("c6"), make_piece(WHITE, KNIGHT)}, {sq("d6"), make_piece(WHITE, PAWN)}}));
}

// Random games in every variant: whatever move is played, legal or not, its
// description alone rebuilds the placement the move leaves.
TEST(Description, AgreesWithPlayInRandomGames) {
  std::mt19937 rng(2026);
  int checked = 0;
  for (int v = 0; v < VARIANT_NB; ++v)
    for (int game = 0; game < 20; ++game) {
      Board b{Variant(v)};
      for (int ply = 0; ply < 120; ++ply) {
        MoveList list = b.legal_moves();
        Move m;
        if (!list.empty() && rng() % 8) {
          m = list[int(rng() % unsigned(list.size()))];
        } else {
          m = Move(std::uint16_t(rng()));  // anything at all, as a peer might send
        }
        const Position before = b.position();
        const auto d = b.describe(m);
        ASSERT_EQ(b.push(m), d.has_value());
        if (!d) continue;
        ASSERT_EQ(testing_support::placement_after(before, *d), testing_support::placement_of(b.position()))
            << before.fen() << " " << move_to_uci(before, m);
        std::string why;
        ASSERT_TRUE(b.is_consistent(&why)) << why;
        ++checked;
      }
    }
  EXPECT_GT(checked, 10000);
}

}  // namespace
