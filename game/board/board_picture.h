// What the board looks like, as plain logic: which square stands where on the
// screen for the player's side, how large the squares and labels are for a
// window size and text size, the colours of each scheme, and the marks a
// square carries. The drawing code only paints what this unit says.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "chess/board.h"
#include "game/shell/options.h"

namespace game {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// WCAG 2 relative luminance (0 black .. 1 white) and contrast ratio (1 .. 21).
double relative_luminance(Rgb c);
double contrast_ratio(Rgb a, Rgb b);
// The level every piece, label and mark keeps against what is behind it.
inline constexpr double LEAST_CONTRAST = 7.0;

// The colours of one scheme. A piece is a body in its side's colour inside an
// outline of the other tone: on either square one of the two stands out at
// LEAST_CONTRAST or more, and the two stand apart as much. A mark has a
// colour for each square colour, each at LEAST_CONTRAST or more against it.
struct OnSquares {
  Rgb on_light, on_dark;
  bool operator==(const OnSquares&) const = default;
};
struct Palette {
  Rgb light_square, dark_square;
  Rgb white_fill, white_edge;  // a white piece: light body, dark outline
  Rgb black_fill, black_edge;  // a black piece: dark body, light outline
  OnSquares cursor, picked_up, last_move, check;
  Rgb label_text, label_background;  // rank and file labels, and the line under the board
  bool operator==(const Palette&) const = default;
};
const Palette& palette_of(BoardColours scheme);

// Where a square is drawn: row 0 is the top, column 0 the left, as the
// player sees the board from their side (white: a1 at the bottom left; black:
// h8 at the bottom left).
struct Place {
  int row = 0, column = 0;
  bool operator==(const Place&) const = default;
};
Place place_of(chess::Square s, chess::Color bottom);
chess::Square square_at(Place p, chess::Color bottom);
// The labels along the edges, top to bottom and left to right.
std::array<char, 8> rank_labels(chess::Color bottom);
std::array<char, 8> file_labels(chess::Color bottom);

// Font sizes in points for each text size: the labels and the line under the
// board, and the game's dialogs and lists.
int label_points(TextSize size);
int dialog_points(TextSize size);

// The window's size when the game starts, which the board screen restores
// when a smaller screen (a menu fitted to its entries) has shrunk it.
inline constexpr int DEFAULT_WINDOW_SIDE = 850;

// One step up or down from `size`, held at the ends, and what is said of it
// ("Text size: large.", "Text size: extra large, the largest.").
TextSize step_text_size(TextSize size, int step);
std::string text_size_sentence(TextSize size);

// The sizes in pixels for a client area: the squares as large as the area
// allows once the labels and the line under the board have their room.
struct BoardLayout {
  int square = 0;  // side of a square
  int label = 0;   // width of the rank labels, height of the file labels
  int status = 0;  // height of the line under the board
  bool operator==(const BoardLayout&) const = default;
};
// `label_height` is the pixel height of a line of label text.
BoardLayout layout_for(int width, int height, int label_height);

// What is marked on a square, besides its piece.
struct SquareMarks {
  bool cursor = false;
  bool picked_up = false;
  bool last_move = false;  // origin or destination of the opponent's last move
  bool check = false;      // a king in check stands here
  bool operator==(const SquareMarks&) const = default;
};
// `lastmove` as the game keeps it ({0, 0}: none yet); `picked_up` the square
// of the piece the player holds.
SquareMarks marks_of(const chess::Board& board, chess::Square s, chess::Square cursor,
                     std::optional<chess::Square> picked_up, const std::array<int, 2>& lastmove);

// Where the marks are drawn inside a square of side `square`, from its edge
// inward: the cursor's frame, then the picked-up frame inside it, then the
// last move's corner triangles; the check is a ring round the king.
struct MarkGeometry {
  int band = 0;        // width of each frame
  int corner = 0;      // leg of a last-move triangle, at 2 * band from the edge
  int ring_width = 0;  // the check ring's width; its outer edge at 2 * band from the edge
};
MarkGeometry mark_geometry(int square);

// The lines under the board: whose turn it is, then the last thing said.
std::string board_line_text(const std::string& said, chess::Color to_move);

// The figurine that draws a piece: the solid figure of its type, filled with
// its side's colour (so both sides have the same outline).
const char* figurine_of(chess::Piece p);  // UTF-8, empty for no piece

}  // namespace game
