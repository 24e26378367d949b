#include <gtest/gtest.h>

#include <set>

#include "chess/uci.h"
#include "tables/strength.h"
#include "tables/tables.h"
#include "test_boards.h"

namespace tables {
namespace {

using namespace chess;
using testing_support::board_from;
using testing_support::snapshot;

TEST(Strength, CasualSettingVariesAmongCloseMovesButTakesAMate) {
  Board start(Variant::Standard);
  std::set<std::uint16_t> chosen;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SearchLimits limits = limits_for_setting(1);
    limits.seed = seed;
    SearchReport report = search(start.position(), limits);
    ASSERT_TRUE(start.is_legal(report.best));
    chosen.insert(report.best.raw());
  }
  EXPECT_GE(chosen.size(), 3u) << "the casual opponent always opens the same way";

  Board mate = board_from("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", Variant::Standard);
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    SearchLimits limits = limits_for_setting(1);
    limits.seed = seed;
    EXPECT_EQ(move_to_uci(mate.position(), search(mate.position(), limits).best), "a1a8");
  }
}

TEST(Strength, FullSettingLooksDeeperThanCasual) {
  EXPECT_EQ(limits_for_setting(2).random_margin, 0);
  EXPECT_GT(limits_for_setting(2).max_depth, limits_for_setting(1).max_depth);
  EXPECT_GT(limits_for_setting(1).random_margin, 0);
  EXPECT_GT(limits_for_skill(20).max_depth, limits_for_skill(0).max_depth);
  EXPECT_EQ(limits_for_skill(99).random_margin, 0);
  EXPECT_GT(limits_for_skill(-5).random_margin, limits_for_skill(10).random_margin);
}

TEST(Strength, BestMoveTakesTheBookMoveInStandardChessOnly) {
  std::string error;
  auto book = polyglot::Book::open(VELKARO_BOOK, &error);
  ASSERT_TRUE(book) << error;
  Board start(Variant::Standard);
  ASSERT_FALSE(book->entries(start.position()).empty());
  std::set<std::uint16_t> book_moves;
  for (const polyglot::BookEntry& e : book->entries(start.position()))
    if (e.weight > 0) book_moves.insert(e.move.raw());
  for (int i = 0; i < 5; ++i) {
    Move m = best_move(start, Move::null(), 2, &*book);
    EXPECT_TRUE(book_moves.count(m.raw())) << start.uci(m);
  }
  // The book is optional, and its moves are no use to a variant.
  Board mate = board_from("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", Variant::Standard);
  EXPECT_EQ(mate.uci(best_move(mate, Move::null(), 2, &*book)), "a1a8");
  Board horde(Variant::Horde);
  EXPECT_TRUE(horde.is_legal(best_move(horde, Move::null(), 1, &*book)));
}

// A one-entry book for the start position whose move no search would choose.
std::string book_with_one_move(Square from, Square to) {
  const std::uint64_t key = polyglot::key(Position::start(Variant::Standard));
  const std::uint16_t move = std::uint16_t(to | (from << 6));
  std::string record;
  for (int shift = 56; shift >= 0; shift -= 8) record += char((key >> shift) & 0xff);
  record += char(move >> 8);
  record += char(move & 0xff);
  record += std::string("\x00\x01\x00\x00\x00\x00", 6);  // weight 1, no learning data
  return record;
}

TEST(Strength, BookMoveIsPlayedWhileTheBookKnowsThePosition) {
  polyglot::Book book = polyglot::Book::from_bytes(book_with_one_move(parse_square("a2"), parse_square("a3")));
  ASSERT_EQ(book.size(), 1u);
  Board start(Variant::Standard);
  for (int setting : {1, 2}) EXPECT_EQ(start.uci(best_move(start, Move::null(), setting, &book)), "a2a3");
  // One move later the book knows nothing, and the search answers.
  ASSERT_TRUE(start.push(*start.parse_uci("a2a3")));
  EXPECT_TRUE(start.is_legal(best_move(start, Move::null(), 1, &book)));
  // Chess960's start from the classical set-up is not read from the book: full strength
  // never chooses a2a3 there by itself, so a2a3 would come from the book.
  Board fischer = Board::chess960(518);
  EXPECT_NE(fischer.uci(best_move(fischer, Move::null(), 2, &book)), "a2a3");
}

// The board the game hands over keeps its position and history.
TEST(Strength, BestMoveLeavesTheBoardAsItWas) {
  Board board(Variant::Atomic);
  for (const char* m : {"e2e4", "d7d5", "g1f3"}) ASSERT_TRUE(board.push(*board.parse_uci(m)));
  const std::string before = snapshot(board);
  Move m = best_move(board, Move::null(), 1);
  EXPECT_TRUE(board.is_legal(m));
  EXPECT_EQ(snapshot(board), before);
  const std::string again = snapshot(board);
  surrounding_squares(board, parse_square("d5"));
  evaluate_board(board);
  EXPECT_EQ(snapshot(board), again);
}

}  // namespace
}  // namespace tables
