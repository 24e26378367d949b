#include "game/board/board_picture.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using chess::Square;

Square sq(const char* name) { return chess::make_square(name[0] - 'a', name[1] - '1'); }

TEST(BoardPicture, ContrastFollowsTheWcagFormula) {
  EXPECT_DOUBLE_EQ(contrast_ratio({0, 0, 0}, {255, 255, 255}), 21.0);
  EXPECT_DOUBLE_EQ(contrast_ratio({255, 255, 255}, {0, 0, 0}), 21.0);
  EXPECT_DOUBLE_EQ(contrast_ratio({119, 119, 119}, {119, 119, 119}), 1.0);
  // Known pairs: pure red on white is 4.0:1, on black 5.25:1.
  EXPECT_NEAR(contrast_ratio({255, 0, 0}, {255, 255, 255}), 4.0, 0.01);
  EXPECT_NEAR(contrast_ratio({255, 0, 0}, {0, 0, 0}), 5.25, 0.01);
}

// Every piece on either square, every mark on either square and the labels
// keep 7:1 in both schemes; a piece's body and outline stand apart as much.
TEST(BoardPicture, EverySchemeKeepsSevenToOne) {
  for (BoardColours scheme : {BoardColours::Standard, BoardColours::HighContrast}) {
    SCOPED_TRACE(int(scheme));
    const Palette& p = palette_of(scheme);
    for (Rgb square : {p.light_square, p.dark_square}) {
      EXPECT_GE(std::max(contrast_ratio(p.white_fill, square), contrast_ratio(p.white_edge, square)), LEAST_CONTRAST);
      EXPECT_GE(std::max(contrast_ratio(p.black_fill, square), contrast_ratio(p.black_edge, square)), LEAST_CONTRAST);
    }
    EXPECT_GE(contrast_ratio(p.white_fill, p.white_edge), LEAST_CONTRAST);
    EXPECT_GE(contrast_ratio(p.black_fill, p.black_edge), LEAST_CONTRAST);
    // White and black bodies are told apart by more than their outline.
    EXPECT_GE(contrast_ratio(p.white_fill, p.black_fill), LEAST_CONTRAST);
    for (const OnSquares& mark : {p.cursor, p.picked_up, p.last_move, p.check}) {
      EXPECT_GE(contrast_ratio(mark.on_light, p.light_square), LEAST_CONTRAST);
      EXPECT_GE(contrast_ratio(mark.on_dark, p.dark_square), LEAST_CONTRAST);
    }
    EXPECT_GE(contrast_ratio(p.label_text, p.label_background), LEAST_CONTRAST);
  }
  EXPECT_NE(palette_of(BoardColours::Standard), palette_of(BoardColours::HighContrast));
  EXPECT_EQ(palette_of(BoardColours::HighContrast).light_square, (Rgb{255, 255, 0}));
}

// The board from the player's side: white sees a1 bottom left and h8 top
// right, black sees h8 bottom left and a1 top right; every square has one place.
TEST(BoardPicture, SquaresStandAsOnAChessboardFromThePlayersSide) {
  struct Case {
    const char* square;
    chess::Color bottom;
    Place place;
  };
  const Case cases[] = {
      {"a1", chess::WHITE, {7, 0}}, {"h1", chess::WHITE, {7, 7}}, {"a8", chess::WHITE, {0, 0}},
      {"e2", chess::WHITE, {6, 4}}, {"a1", chess::BLACK, {0, 7}}, {"h8", chess::BLACK, {7, 0}},
      {"h1", chess::BLACK, {0, 0}}, {"e2", chess::BLACK, {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.square);
    EXPECT_EQ(place_of(sq(c.square), c.bottom), c.place);
    EXPECT_EQ(square_at(c.place, c.bottom), sq(c.square));
  }
  for (chess::Color bottom : {chess::WHITE, chess::BLACK}) {
    std::set<int> seen;
    for (int s = 0; s < 64; ++s) {
      const Place p = place_of(s, bottom);
      ASSERT_TRUE(p.row >= 0 && p.row < 8 && p.column >= 0 && p.column < 8);
      EXPECT_EQ(square_at(p, bottom), s);
      seen.insert(p.row * 8 + p.column);
    }
    EXPECT_EQ(seen.size(), 64u);
  }
  EXPECT_EQ(std::string(rank_labels(chess::WHITE).data(), 8), "87654321");
  EXPECT_EQ(std::string(file_labels(chess::WHITE).data(), 8), "abcdefgh");
  EXPECT_EQ(std::string(rank_labels(chess::BLACK).data(), 8), "12345678");
  EXPECT_EQ(std::string(file_labels(chess::BLACK).data(), 8), "hgfedcba");
}

TEST(BoardPicture, SquaresFillTheWindowLeavingRoomForLabelsAndTheLine) {
  // The default window's client area at the normal text size: 64 pixels or more.
  const BoardLayout normal = layout_for(850, 800, 22);
  EXPECT_GE(normal.square, 64);
  for (int text : {22, 34, 46})
    for (auto [w, h] : {std::pair{850, 800}, {1200, 700}, {500, 1000}, {300, 200}}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " text " + std::to_string(text));
      const BoardLayout l = layout_for(w, h, text);
      EXPECT_LE(l.label + 8 * l.square, w);
      EXPECT_LE(l.label + 8 * l.square + l.status, h);
      if (std::min(w, h) >= 500) {
        EXPECT_GE(l.label, text);
        EXPECT_GE(l.status, 3 * text);
      }
      EXPECT_GT(l.square, 0);
      // As large as the room allows: one pixel more would not fit.
      EXPECT_TRUE(l.label + 8 * (l.square + 1) > w || l.label + 8 * (l.square + 1) + l.status > h);
    }
  EXPECT_EQ(layout_for(10, 10, 40).square, 0);
  const BoardLayout tiny = layout_for(10, 10, 40);
  EXPECT_LE(tiny.label + 8 * tiny.square + tiny.status, 10);
  EXPECT_LT(label_points(TextSize::Normal), label_points(TextSize::Large));
  EXPECT_LT(label_points(TextSize::Large), label_points(TextSize::ExtraLarge));
  EXPECT_LT(dialog_points(TextSize::Normal), dialog_points(TextSize::Large));
  EXPECT_LT(dialog_points(TextSize::Large), dialog_points(TextSize::ExtraLarge));
}

TEST(BoardPicture, TextSizeStepsAndStopsAtTheEnds) {
  EXPECT_EQ(step_text_size(TextSize::Normal, 1), TextSize::Large);
  EXPECT_EQ(step_text_size(TextSize::Large, 1), TextSize::ExtraLarge);
  EXPECT_EQ(step_text_size(TextSize::ExtraLarge, 1), TextSize::ExtraLarge);
  EXPECT_EQ(step_text_size(TextSize::ExtraLarge, -1), TextSize::Large);
  EXPECT_EQ(step_text_size(TextSize::Normal, -1), TextSize::Normal);
  EXPECT_EQ(text_size_sentence(TextSize::Large), "Text size: large.");
  EXPECT_EQ(text_size_sentence(TextSize::ExtraLarge), "Text size: extra large, the largest.");
  EXPECT_EQ(text_size_sentence(TextSize::Normal), "Text size: normal, the smallest.");
}

TEST(BoardPicture, MarksOfTheCursorThePickedUpPieceTheLastMoveAndCheck) {
  // After 1. e4 f6 2. Qh5+: the black king on e8 is in check; the last move
  // was the queen's, d1 to h5.
  auto board =
      chess::Board::from_fen("rnbqkbnr/ppppp1pp/5p2/7Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 1 2", chess::Variant::Standard);
  ASSERT_TRUE(board);
  const std::array<int, 2> last{sq("d1"), sq("h5")};
  EXPECT_EQ(marks_of(*board, sq("e8"), sq("a1"), std::nullopt, last), (SquareMarks{.check = true}));
  EXPECT_EQ(marks_of(*board, sq("e1"), sq("a1"), std::nullopt, last), SquareMarks{});  // not the side in check
  EXPECT_EQ(marks_of(*board, sq("d1"), sq("d1"), std::nullopt, last), (SquareMarks{.cursor = true, .last_move = true}));
  EXPECT_EQ(marks_of(*board, sq("h5"), sq("a1"), sq("h5"), last), (SquareMarks{.picked_up = true, .last_move = true}));
  // {0, 0} is no last move yet, not a move from a1 to a1.
  EXPECT_EQ(marks_of(*board, sq("a1"), sq("h8"), std::nullopt, {0, 0}), SquareMarks{});
  chess::Board start;
  EXPECT_EQ(marks_of(start, sq("e1"), sq("a1"), std::nullopt, {0, 0}), SquareMarks{});
}

TEST(BoardPicture, FigurinesOfEveryPiece) {
  EXPECT_STREQ(figurine_of(chess::NO_PIECE), "");
  std::set<std::string> seen;
  for (chess::PieceType t : {chess::PAWN, chess::KNIGHT, chess::BISHOP, chess::ROOK, chess::QUEEN, chess::KING}) {
    EXPECT_STREQ(figurine_of(chess::make_piece(chess::WHITE, t)), figurine_of(chess::make_piece(chess::BLACK, t)));
    seen.insert(figurine_of(chess::make_piece(chess::WHITE, t)));
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_STREQ(figurine_of(chess::make_piece(chess::WHITE, chess::KNIGHT)), "\u265E");
}

}  // namespace
}  // namespace game
