#include "game/board/board_picture.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

double linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

constexpr Rgb hex(std::uint32_t v) { return Rgb{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)}; }

// Warm light squares and deep brown dark ones: far enough apart that a light
// body shows on the dark squares and a dark one on the light squares. Every
// mark has a deep tone for the light squares and a pale one of the same hue
// for the dark squares.
const Palette STANDARD{
    .light_square = hex(0xF0DCB4),
    .dark_square = hex(0x4A2C12),
    .white_fill = hex(0xFFFFFF),
    .white_edge = hex(0x1A1A1A),
    .black_fill = hex(0x1A1A1A),
    .black_edge = hex(0xF5F5F5),
    .cursor = {hex(0x0000B0), hex(0xA8ECFF)},
    .picked_up = {hex(0x005000), hex(0x80FF80)},
    .last_move = {hex(0x5A0060), hex(0xFFC8FF)},
    .check = {hex(0x800000), hex(0xFFC0C0)},
    .label_text = hex(0x000000),
    .label_background = hex(0xFFFFFF),
};

// Yellow and black, the scheme of high-contrast themes.
const Palette HIGH_CONTRAST{
    .light_square = hex(0xFFFF00),
    .dark_square = hex(0x000000),
    .white_fill = hex(0xFFFFFF),
    .white_edge = hex(0x000000),
    .black_fill = hex(0x000000),
    .black_edge = hex(0xFFFFFF),
    .cursor = {hex(0x0000FF), hex(0x00FFFF)},
    .picked_up = {hex(0x004D00), hex(0x00FF00)},
    .last_move = {hex(0x800080), hex(0xFF80FF)},
    .check = {hex(0xA00000), hex(0xFF8080)},
    .label_text = hex(0xFFFF00),
    .label_background = hex(0x000000),
};

}  // namespace

double relative_luminance(Rgb c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

double contrast_ratio(Rgb a, Rgb b) {
  const double la = relative_luminance(a), lb = relative_luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const Palette& palette_of(BoardColours scheme) {
  return scheme == BoardColours::HighContrast ? HIGH_CONTRAST : STANDARD;
}

Place place_of(chess::Square s, chess::Color bottom) {
  const int file = chess::file_of(s), rank = chess::rank_of(s);
  return bottom == chess::WHITE ? Place{7 - rank, file} : Place{rank, 7 - file};
}

chess::Square square_at(Place p, chess::Color bottom) {
  return bottom == chess::WHITE ? chess::make_square(p.column, 7 - p.row) : chess::make_square(7 - p.column, p.row);
}

std::array<char, 8> rank_labels(chess::Color bottom) {
  std::array<char, 8> labels{};
  for (int row = 0; row < 8; ++row) labels[row] = char('1' + chess::rank_of(square_at({row, 0}, bottom)));
  return labels;
}

std::array<char, 8> file_labels(chess::Color bottom) {
  std::array<char, 8> labels{};
  for (int column = 0; column < 8; ++column)
    labels[column] = char('a' + chess::file_of(square_at({0, column}, bottom)));
  return labels;
}

int label_points(TextSize size) {
  switch (size) {
    case TextSize::Large:
      return 22;
    case TextSize::ExtraLarge:
      return 30;
    case TextSize::Normal:
      break;
  }
  return 16;
}

int dialog_points(TextSize size) {
  switch (size) {
    case TextSize::Large:
      return 18;
    case TextSize::ExtraLarge:
      return 24;
    case TextSize::Normal:
      break;
  }
  return 13;
}

TextSize step_text_size(TextSize size, int step) {
  return TextSize(std::clamp(int(size) + step, int(TextSize::Normal), int(TextSize::ExtraLarge)));
}

std::string text_size_sentence(TextSize size) {
  switch (size) {
    case TextSize::Normal:
      return "Text size: normal, the smallest.";
    case TextSize::Large:
      return "Text size: large.";
    case TextSize::ExtraLarge:
      break;
  }
  return "Text size: extra large, the largest.";
}

BoardLayout layout_for(int width, int height, int label_height) {
  BoardLayout layout;
  layout.label = std::max(label_height, 1) * 3 / 2;
  // Three lines of text under the board: whose turn it is, then what was
  // said last, which can be long.
  layout.status = std::max(label_height, 1) * 7 / 2;
  // A window too small for the text keeps room for the squares all the same.
  layout.label = std::min(layout.label, std::max(0, std::min(width, height) / 4));
  layout.status = std::min(layout.status, std::max(0, (height - layout.label) / 2));
  const int across = width - layout.label;
  const int down = height - layout.label - layout.status;
  layout.square = std::max(0, std::min(across, down) / 8);
  return layout;
}

SquareMarks marks_of(const chess::Board& board, chess::Square s, chess::Square cursor,
                     std::optional<chess::Square> picked_up, const std::array<int, 2>& lastmove) {
  SquareMarks marks;
  marks.cursor = s == cursor;
  marks.picked_up = picked_up && *picked_up == s;
  marks.last_move = (lastmove[0] != 0 || lastmove[1] != 0) && (lastmove[0] == s || lastmove[1] == s);
  const chess::Piece p = board.piece_at(s);
  marks.check = board.in_check() && p != chess::NO_PIECE && chess::type_of(p) == chess::KING &&
                chess::color_of(p) == board.side_to_move();
  return marks;
}

MarkGeometry mark_geometry(int square) {
  MarkGeometry m;
  m.band = std::max(3, square / 14);
  m.corner = std::max(6, square / 5);
  m.ring_width = m.band;
  return m;
}

std::string board_line_text(const std::string& said, chess::Color to_move) {
  return std::string(to_move == chess::WHITE ? "It is white's turn." : "It is black's turn.") + "\n" + said;
}

const char* figurine_of(chess::Piece p) {
  if (p == chess::NO_PIECE) return "";
  // The black figurines U+265A ... U+265F, in the rules library's type order.
  switch (chess::type_of(p)) {
    case chess::KING:
      return "\u265A";
    case chess::QUEEN:
      return "\u265B";
    case chess::ROOK:
      return "\u265C";
    case chess::BISHOP:
      return "\u265D";
    case chess::KNIGHT:
      return "\u265E";
    case chess::PAWN:
      return "\u265F";
    default:
      return "";
  }
}

}  // namespace game
