// The computer's answer to the player's offer of a draw: the move number and
// the margin on a table of scores, and the built-in search's own score of a
// level position, a lost one and a mate.
#include <gtest/gtest.h>

#include <chrono>

#include "game/opponent/draw_offer.h"

using namespace game;
using chess::Board;
using Kind = EngineScore::Kind;

namespace {

Board at_move(int fullmove) {
  auto board =
      Board::from_fen("r1bqkb1r/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R w KQkq - 4 " + std::to_string(fullmove),
                      chess::Variant::Standard);
  return *board;
}

TEST(DrawOffer, AnswerByMoveNumberAndScore) {
  struct Case {
    int fullmove;
    std::optional<EngineScore> score;
    DrawAnswer answer;
  } cases[] = {
      {20, EngineScore{Kind::Centipawns, 0}, DrawAnswer::Declined},  // still in move 20
      {21, EngineScore{Kind::Centipawns, 0}, DrawAnswer::Accepted},
      {60, EngineScore{Kind::Centipawns, 0}, DrawAnswer::Accepted},
      {1, EngineScore{Kind::Centipawns, 0}, DrawAnswer::Declined},
      {21, EngineScore{Kind::Centipawns, DRAW_MARGIN_CP}, DrawAnswer::Accepted},
      {21, EngineScore{Kind::Centipawns, -DRAW_MARGIN_CP}, DrawAnswer::Accepted},
      {21, EngineScore{Kind::Centipawns, DRAW_MARGIN_CP + 1}, DrawAnswer::Declined},   // the computer is better
      {21, EngineScore{Kind::Centipawns, -DRAW_MARGIN_CP - 1}, DrawAnswer::Declined},  // the computer is worse
      {21, EngineScore{Kind::Centipawns, 900}, DrawAnswer::Declined},
      {21, EngineScore{Kind::Mate, 3}, DrawAnswer::Declined},
      {21, EngineScore{Kind::Mate, -3}, DrawAnswer::Declined},
      {21, EngineScore{Kind::Mate, 0}, DrawAnswer::Declined},
      {21, std::nullopt, DrawAnswer::Declined},  // the engine told no score
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("move " + std::to_string(c.fullmove) +
                 (c.score ? (c.score->kind == Kind::Mate ? " mate " : " cp ") + std::to_string(c.score->value)
                          : std::string(" no score")));
    EXPECT_EQ(answer_draw_offer(at_move(c.fullmove), c.score), c.answer);
  }
}

TEST(DrawOffer, BuiltinScoreOfTheComputersSide) {
  // Symmetric pawns and kings: level. Black without its queen: lost for
  // black, won for white.
  const Board level = *Board::from_fen("4k3/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/4K3 w - - 0 30", chess::Variant::Standard);
  const Board no_queen =
      *Board::from_fen("rnb1kbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 25", chess::Variant::Standard);
  for (chess::Color computer : {chess::WHITE, chess::BLACK}) {
    const auto score = builtin_score(level, computer);
    ASSERT_TRUE(score);
    EXPECT_EQ(score->kind, Kind::Centipawns);
    EXPECT_LE(std::abs(score->value), DRAW_MARGIN_CP) << score->value;
    EXPECT_EQ(answer_draw_offer(level, score), DrawAnswer::Accepted);
  }
  const auto black = builtin_score(no_queen, chess::BLACK), white = builtin_score(no_queen, chess::WHITE);
  ASSERT_TRUE(black && white);
  EXPECT_LT(black->value, -500);  // black, to move, sees its loss
  EXPECT_GT(white->value, 500);   // white, not to move, its win
  EXPECT_EQ(answer_draw_offer(no_queen, black), DrawAnswer::Declined);
  EXPECT_EQ(answer_draw_offer(no_queen, white), DrawAnswer::Declined);
}

TEST(DrawOffer, BuiltinScoreOfAMateAndOfAnEndedGame) {
  // White mates at once on the back rank, Ra8.
  const Board mate_in_one = *Board::from_fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 40", chess::Variant::Standard);
  const auto score = builtin_score(mate_in_one, chess::BLACK);
  ASSERT_TRUE(score);
  EXPECT_EQ(*score, (EngineScore{Kind::Mate, -1}));
  EXPECT_EQ(answer_draw_offer(mate_in_one, score), DrawAnswer::Declined);
  const Board mated = *Board::from_fen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 1 40", chess::Variant::Standard);
  EXPECT_FALSE(builtin_score(mated, chess::BLACK));
}

}  // namespace
