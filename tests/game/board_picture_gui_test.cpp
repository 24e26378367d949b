// The board as it is drawn on the screen: real screenshots of the X server,
// read pixel by pixel at known squares, for each colour scheme and text size.
// The screenshots are kept (in VELKARO_SCREENSHOTS, or "screenshots" in the
// working folder) for a person to look at.
#include <X11/keysym.h>

#include <memory>

#include <wx/image.h>

#include "board_fixture.h"
#include "game/board/board_picture.h"
#include "game/shell/settings_file.h"
#include "key_script.h"
#include "screenshots.h"

using namespace game;
using namespace game_test;

namespace {

Rgb pixel(const wxImage& image, wxPoint p) {
  return Rgb{image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)};
}

std::string text_of(Rgb c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.r, c.g, c.b);
  return buffer;
}

chess::Square sq(const char* name) { return chess::parse_square(name); }

bool light(chess::Square s) { return (chess::file_of(s) + chess::rank_of(s)) % 2 == 1; }

struct BoardPicture : BoardScreen {
  wxImage shot;

  // The square's rectangle on the screen.
  wxRect on_screen(chess::Square s) const {
    const Place place = place_of(s, g.player_colour());
    wxRect r = win->grid->CellToRect(place.row, place.column);
    int x = 0, y = 0;
    win->grid->CalcScrolledPosition(r.x, r.y, &x, &y);
    const wxPoint origin = win->grid->GetGridWindow()->GetScreenPosition();
    return wxRect(origin.x + x, origin.y + y, r.width, r.height);
  }

  void take(const std::string& name) {
    win->grid->ForceRefresh();
    win->Update();
    pump_events();
    wxMilliSleep(100);
    pump_events();
    shot = grab_screen();
    ASSERT_TRUE(shot.IsOk());
    keep_screenshot(shot, win->GetScreenRect(), name);
  }

  // How many pixels of the square's middle half have the colour.
  int count_in_middle(chess::Square s, Rgb c) const {
    const wxRect r = on_screen(s);
    int n = 0;
    for (int y = r.y + r.height / 4; y < r.y + 3 * r.height / 4; ++y)
      for (int x = r.x + r.width / 4; x < r.x + 3 * r.width / 4; ++x) n += pixel(shot, {x, y}) == c;
    return n;
  }

  // The square shows its own colour in the middle and, when a piece stands
  // there, the piece's body: a good share of the middle, at 7:1 or more
  // against the square, or edged by its outline at 7:1 or more.
  void expect_square(chess::Square s, const Palette& p) {
    SCOPED_TRACE(chess::square_name(s));
    const Rgb square = light(s) ? p.light_square : p.dark_square;
    const chess::Piece piece = g.board.piece_at(s);
    const wxRect r = on_screen(s);
    const int middle = (3 * r.width / 4 - r.width / 4) * (3 * r.height / 4 - r.height / 4);
    if (piece == chess::NO_PIECE) {
      EXPECT_EQ(count_in_middle(s, square), middle) << "an empty square is all " << text_of(square);
      return;
    }
    const bool white = chess::color_of(piece) == chess::WHITE;
    const Rgb body = white ? p.white_fill : p.black_fill, edge = white ? p.white_edge : p.black_edge;
    EXPECT_GT(count_in_middle(s, body), middle / 8) << "body " << text_of(body);
    EXPECT_GT(count_in_middle(s, edge), 0) << "outline " << text_of(edge);
    EXPECT_GE(std::max(contrast_ratio(body, square), contrast_ratio(edge, square)), LEAST_CONTRAST);
  }

  // A mark's colour where the geometry puts it, at 7:1 against the square's drawn colour.
  void expect_mark(chess::Square s, wxPoint offset, const OnSquares& colours, const char* what) {
    SCOPED_TRACE(std::string(what) + " on " + chess::square_name(s));
    const wxRect r = on_screen(s);
    const Rgb want = light(s) ? colours.on_light : colours.on_dark;
    const Rgb seen = pixel(shot, r.GetTopLeft() + offset);
    EXPECT_EQ(text_of(seen), text_of(want));
    EXPECT_GE(contrast_ratio(seen, light(s) ? palette_of(g.options.board_colours).light_square
                                            : palette_of(g.options.board_colours).dark_square),
              LEAST_CONTRAST);
  }
  void expect_frame(chess::Square s, int inset, const OnSquares& colours, const char* what) {
    const MarkGeometry m = mark_geometry(on_screen(s).height);
    const wxRect r = on_screen(s);
    for (wxPoint at : {wxPoint(inset + m.band / 2, r.height / 2), wxPoint(r.width / 2, inset + m.band / 2),
                       wxPoint(r.width - 1 - inset - m.band / 2, r.height / 3),
                       wxPoint(r.width / 3, r.height - 1 - inset - m.band / 2)})
      expect_mark(s, at, colours, what);
  }
  void expect_no_frame(chess::Square s, int inset, const OnSquares& colours) {
    const MarkGeometry m = mark_geometry(on_screen(s).height);
    const wxRect r = on_screen(s);
    const Rgb seen = pixel(shot, r.GetTopLeft() + wxPoint(inset + m.band / 2, r.height / 2));
    EXPECT_NE(seen, light(s) ? colours.on_light : colours.on_dark) << chess::square_name(s);
  }
};

struct Look {
  BoardColours scheme;
  TextSize size;
  const char* name;
};
const Look LOOKS[] = {
    {BoardColours::Standard, TextSize::Normal, "standard-normal"},
    {BoardColours::Standard, TextSize::Large, "standard-large"},
    {BoardColours::Standard, TextSize::ExtraLarge, "standard-extra-large"},
    {BoardColours::HighContrast, TextSize::Normal, "high-contrast-normal"},
    {BoardColours::HighContrast, TextSize::Large, "high-contrast-large"},
    {BoardColours::HighContrast, TextSize::ExtraLarge, "high-contrast-extra-large"},
};

// The start position from white's side: pieces where a chessboard has them,
// the cursor's frame on a1, empty squares plain, and squares of 64 pixels or more.
TEST_F(BoardPicture, StartPositionFromWhitesSide) {
  for (const Look& look : LOOKS) {
    SCOPED_TRACE(look.name);
    g.options.board_colours = look.scheme;
    g.options.text_size = look.size;
    open("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    take(std::string("start-") + look.name);
    const Palette& p = palette_of(look.scheme);
    EXPECT_GE(on_screen(sq("a1")).height, 64);
    // White's first rank at the bottom, a1 bottom left.
    EXPECT_GT(on_screen(sq("a1")).y, on_screen(sq("a8")).y);
    EXPECT_LT(on_screen(sq("a1")).x, on_screen(sq("h1")).x);
    for (const char* s : {"a1", "e1", "d8", "e2", "d7", "e4", "d5", "h3", "a6"}) expect_square(sq(s), p);
    expect_frame(sq("a1"), 0, p.cursor, "cursor");
    expect_no_frame(sq("b1"), 0, p.cursor);
  }
}

// After the opponent's capture: its two squares marked, the capturing pawn
// drawn on the square it took.
TEST_F(BoardPicture, TheLastMoveAfterACapture) {
  for (const Look& look : LOOKS) {
    SCOPED_TRACE(look.name);
    g.options.board_colours = look.scheme;
    g.options.text_size = look.size;
    // 1. e4 d5 2. Nc3 dxe4.
    open("rnbqkbnr/ppp1pppp/8/8/4p3/2N5/PPPP1PPP/R1BQKBNR w KQkq - 0 3");
    g.lastmove = {sq("d5"), sq("e4")};
    take(std::string("capture-") + look.name);
    const Palette& p = palette_of(look.scheme);
    const MarkGeometry m = mark_geometry(on_screen(sq("e4")).height);
    for (const char* s : {"d5", "e4"}) {
      const wxRect r = on_screen(sq(s));
      expect_mark(sq(s), wxPoint(2 * m.band + 1, 2 * m.band + 1), p.last_move, "last move");
      expect_mark(sq(s), wxPoint(r.width - 2 - 2 * m.band, r.height - 2 - 2 * m.band), p.last_move, "last move");
    }
    expect_square(sq("e4"), p);
    expect_square(sq("d5"), p);
    const wxRect other = on_screen(sq("c3"));
    EXPECT_NE(pixel(shot, other.GetTopLeft() + wxPoint(2 * m.band + 1, 2 * m.band + 1)),
              light(sq("c3")) ? p.last_move.on_light : p.last_move.on_dark);
  }
}

// Black at the bottom: h8 bottom left, a1 top right; the picked-up piece's
// frame inside the cursor's; the last move's corners; the king in check's ring.
TEST_F(BoardPicture, BlacksSideMarksAndCheck) {
  for (const Look& look : LOOKS) {
    SCOPED_TRACE(look.name);
    g.options.board_colours = look.scheme;
    g.options.text_size = look.size;
    // 1. e4 f6 2. Qh5+ and black to move, in check: the queen came from d1.
    open("rnbqkbnr/ppppp1pp/5p2/7Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 1 2", "standard", false);
    g.lastmove = {sq("d1"), sq("h5")};
    take(std::string("check-black-") + look.name);
    const Palette& p = palette_of(look.scheme);
    EXPECT_LT(on_screen(sq("h8")).x, on_screen(sq("a8")).x);
    EXPECT_GT(on_screen(sq("h8")).y, on_screen(sq("h1")).y);
    const MarkGeometry m = mark_geometry(on_screen(sq("e8")).height);
    const wxRect king = on_screen(sq("e8"));
    expect_mark(sq("e8"), wxPoint(king.width / 2, 2 * m.band + m.ring_width / 2), p.check, "check ring");
    for (const char* s : {"d1", "h5"})
      expect_mark(sq(s), wxPoint(2 * m.band + 1, 2 * m.band + 1), p.last_move, "last move");
    expect_square(sq("h5"), p);
    expect_square(sq("f6"), p);

    // The pawn on g7 picked up, the cursor on it.
    win->set_cursor(6, 6);
    pump_events();
    win->do_move();
    pump_events();
    ASSERT_TRUE(g.source.has_value());
    take(std::string("picked-up-black-") + look.name);
    expect_frame(sq("g7"), 0, p.cursor, "cursor");
    expect_frame(sq("g7"), m.band, p.picked_up, "picked up");
    expect_no_frame(sq("f7"), m.band, p.picked_up);
  }
}

}  // namespace

namespace {

// Ctrl+Plus and Ctrl+Minus by real keys: the labels grow and shrink at once,
// the squares give them room, the size is said and kept in the settings file.
TEST_F(BoardPicture, CtrlPlusAndCtrlMinusChangeTheTextSizeAtOnce) {
  open("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const int normal_labels = win->grid->GetLabelFont().GetPointSize();
  const int normal_square = on_screen(sq("a1")).height;
  KeyScript keys;
  auto on_board = [this] { return board_has_focus(win); };
  keys.then("Ctrl+Plus", main_window(), on_board, XK_plus, {XK_Control_L, XK_Shift_L})
      .then("Ctrl+keypad plus", main_window(), [this] { return g.options.text_size == TextSize::Large; }, XK_KP_Add,
            {XK_Control_L})
      .then("Ctrl+Plus at the largest", main_window(), [this] { return g.options.text_size == TextSize::ExtraLarge; },
            XK_equal, {XK_Control_L})
      .then("larger still said", nullptr, [this] { return last_said() == "Text size: extra large, the largest."; });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  pump_events();
  EXPECT_GT(win->grid->GetLabelFont().GetPointSize(), normal_labels);
  EXPECT_LE(on_screen(sq("a1")).height, normal_square);
  EXPECT_GE(on_screen(sq("a1")).height, 64);
  EXPECT_EQ(read_settings_file(config / "Brimholt Chess.dat").options.text_size, TextSize::ExtraLarge);

  KeyScript back;
  back.then("Ctrl+Minus", main_window(), on_board, XK_minus, {XK_Control_L})
      .then("Ctrl+keypad minus", main_window(), [this] { return g.options.text_size == TextSize::Large; },
            XK_KP_Subtract, {XK_Control_L})
      .then("normal again", nullptr, [this] {
        return g.options.text_size == TextSize::Normal && last_said() == "Text size: normal, the smallest.";
      });
  ASSERT_TRUE(back.run()) << "stuck at: " << back.stuck();
  pump_events();
  EXPECT_EQ(win->grid->GetLabelFont().GetPointSize(), normal_labels);
  EXPECT_EQ(on_screen(sq("a1")).height, normal_square);
}

}  // namespace

namespace {

// The system's high-contrast theme (here named by GTK_THEME, as GTK reads
// it) is followed whatever the player's own scheme.
TEST_F(BoardPicture, TheSystemsHighContrastThemeIsFollowed) {
  g.options.board_colours = BoardColours::Standard;
  ASSERT_EQ(setenv("GTK_THEME", "HighContrast", 1), 0);
  open("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  take("start-system-high-contrast");
  unsetenv("GTK_THEME");
  for (const char* s : {"e4", "d4", "e2", "d7"}) expect_square(sq(s), palette_of(BoardColours::HighContrast));
}

}  // namespace
