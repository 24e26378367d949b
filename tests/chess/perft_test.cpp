// Perft counts of the rules library against the reference counts in
// tests/data/perft.txt (taken from Fairy-Stockfish; see tools/make_perft_data.py).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "chess/movegen.h"
#include "chess/position.h"
#include "perft_positions.h"

using namespace chess;

namespace {

class PerftTest : public testing::TestWithParam<PerftCase> {};

TEST_P(PerftTest, MatchesReferenceCounts) {
  const PerftCase& c = GetParam();
  Position pos = setup(c);
  for (size_t depth = 1; depth <= c.counts.size(); ++depth)
    EXPECT_EQ(perft(pos, int(depth)), c.counts[depth - 1]) << c.variant << " " << c.fen << " depth " << depth;
}

// Here and one move on: the moves of the pieces on the board are exactly the
// legal moves that are not drops, in the same order.
TEST_P(PerftTest, BoardMovesAreTheLegalMovesLessTheDrops) {
  const std::vector<Position> positions = with_children(setup(GetParam()));
  for (const Position& pos : positions) {
    MoveList all, board;
    generate_legal_moves(pos, all);
    generate_legal_board_moves(pos, board);
    // Copied into vectors so that one comparison covers both the moves and their order.
    std::vector<Move> expected, got;
    for (Move m : board) got.push_back(m);
    for (Move m : all)
      if (!m.is_drop()) expected.push_back(m);
    ASSERT_EQ(got, expected) << GetParam().variant << " " << pos.fen();
  }
}

// A search past its horizon asks for some of the board moves only: they are
// exactly those, in the same order, and the answer says whether there is any
// board move at all. Here and one move on, for three ways of choosing.
TEST_P(PerftTest, ForcingMovesAreTheChosenBoardMoves) {
  const std::vector<Position> positions = with_children(setup(GetParam()));
  auto to_light_square = [](const Position&, Move m) { return (rank_of(m.to()) + file_of(m.to())) % 2 == 1; };
  const ForcingMoves choices[] = {{}, {CENTER_BB, true, nullptr}, {RANK_8_BB, false, to_light_square}};
  for (const Position& pos : positions) {
    MoveList board;
    generate_legal_board_moves(pos, board);
    const Color us = pos.side_to_move();
    const Square their_king = pos.king_square(~us);
    for (const ForcingMoves& which : choices) {
      std::vector<Move> expected, got;
      for (Move m : board) {
        bool king_step = m.kind() != CASTLING && type_of(pos.piece_at(m.from())) == KING;
        bool checks = false;
        if (which.direct_checks && their_king != SQ_NONE && m.kind() != CASTLING && !pos.is_capture(m)) {
          Position child = pos;
          child.play(m);
          checks = child.attackers_to(their_king, us) & square_bb(m.to());
        }
        if (pos.is_capture(m) || m.promotion_type() == QUEEN || (king_step && (which.king_goal & square_bb(m.to()))) ||
            checks || (which.also && which.also(pos, m)))
          expected.push_back(m);
      }
      MoveList forcing;
      const bool any = generate_forcing_board_moves(pos, which, forcing);
      for (Move m : forcing) got.push_back(m);
      ASSERT_EQ(got, expected) << GetParam().variant << " " << pos.fen();
      ASSERT_EQ(any, !board.empty()) << GetParam().variant << " " << pos.fen();
    }
  }
}

// Test names must be unique and hold only letters, digits and underscores. The index separates
// cases of one variant: the case at index 3, if it is "chess", becomes "chess_3".
std::string case_name(const testing::TestParamInfo<PerftCase>& info) {
  std::string name = info.param.variant + "_" + std::to_string(info.index);
  for (char& ch : name)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Reference, PerftTest, testing::ValuesIn(load_cases()), case_name);

TEST(PerftData, EveryVariantIsCovered) {
  auto cases = load_cases();
  for (const char* v :
       {"chess", "chess960", "suicide", "atomic", "kingofthehill", "racingkings", "horde", "3check", "crazyhouse"}) {
    int n = 0;
    for (const auto& c : cases) n += c.variant == v;
    EXPECT_GE(n, 2) << v;
  }
}

// Chess960 numbering: known set-ups, and all 960 numbers give distinct legal set-ups.
TEST(Chess960, StartPositionsByNumber) {
  auto white_back_rank = [](const Position& p) {
    std::string fen = p.fen();
    // A FEN lists rank 8 first, so white's back rank lies between the last slash and the first
    // space. In the classical set-up these are at 34 and 43, leaving eight letters.
    size_t slash = fen.rfind('/');
    return fen.substr(slash + 1, fen.find(' ') - slash - 1);
  };
  struct {
    int number;
    const char* back_rank;
  } known[] = {{518, "RNBQKBNR"}, {0, "BBQNNRKR"}, {959, "RKRNNQBB"}, {1, "BQNBNRKR"}};
  for (auto& k : known) EXPECT_EQ(white_back_rank(Position::chess960(k.number)), k.back_rank) << k.number;
  std::set<std::string> seen;
  for (int n = 0; n < 960; ++n) {
    Position p = Position::chess960(n);
    seen.insert(white_back_rank(p));
    Bitboard bishops = p.pieces(WHITE, BISHOP);
    EXPECT_TRUE((bishops & DARK_SQUARES_BB) && (bishops & ~DARK_SQUARES_BB)) << n;
    // Four castling rights, one bit each, make 15 when all are present.
    EXPECT_EQ(p.castling_rights(), 15) << n;
    Square k = p.king_square(WHITE);
    // On the first rank square numbers rise from a to h, so these two comparisons place the king
    // between its rooks.
    EXPECT_LT(p.castling_rook(WHITE, false), k) << n;
    EXPECT_GT(p.castling_rook(WHITE, true), k) << n;
  }
  EXPECT_EQ(seen.size(), 960u);
  EXPECT_EQ(white_back_rank(Position::chess960(960)), "RNBQKBNR");  // out of range: the classical set-up
}

}  // namespace
