/*
 * Paints each grid cell as the chessboard square at that place and fits the grid, its labels and
 * the text line to the room given. dress_board measures the label font, takes a layout from it and
 * installs the painter; refresh_board sets the line's text and asks for a repaint, in which the
 * painter reads position, cursor and options afresh from the shared g. Row and column labels are
 * set only in dress_board, so it must run again after the player's colour changes, or they no
 * longer match the squares.
 */
#include "game/board/board_view.h"

#include <algorithm>

#include <wx/dc.h>

#include "game/board/review.h"
#include "game/platform/high_contrast.h"
#include "game/shell/state.h"

namespace game {

namespace {

wxColour colour(Rgb c) { return wxColour(c.r, c.g, c.b); }

// Files and ranks count from 0: a1 gives 0 + 0, even and dark, while h1 gives 7 + 0, odd and
// light.
bool light_square(chess::Square s) { return (chess::file_of(s) + chess::rank_of(s)) % 2 == 1; }

chess::Color bottom_side() { return g.player_colour(); }

// The player's scheme, or high contrast while the system shows its own.
const Palette& current_palette() {
  return palette_of(system_high_contrast() ? BoardColours::HighContrast : g.options.board_colours);
}

wxFont figurine_font(int square) {
  wxFont font(wxFontInfo(wxSize(0, square * 4 / 5))
                  .FaceName(
#ifdef _WIN32
                      "Segoe UI Symbol"
#else
                      "DejaVu Sans"
#endif
                      ));
  return font;
}

void draw_frame(wxDC& dc, const wxRect& r, int inset, int width, Rgb c) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(colour(c)));
  const wxRect outer = wxRect(r).Deflate(inset);
  dc.DrawRectangle(outer.x, outer.y, outer.width, width);
  // GetBottom and GetRight give the last pixel inside, hence the + 1: with y 0, height 60 and
  // width 3 this bar starts at 57 and ends on 59.
  dc.DrawRectangle(outer.x, outer.GetBottom() - width + 1, outer.width, width);
  dc.DrawRectangle(outer.x, outer.y, width, outer.height);
  dc.DrawRectangle(outer.GetRight() - width + 1, outer.y, width, outer.height);
}

void draw_corners(wxDC& dc, const wxRect& r, int inset, int leg, Rgb c) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(colour(c)));
  const wxRect in = wxRect(r).Deflate(inset);
  // Each triangle has its right angle in a corner of the deflated square and runs leg pixels along
  // both edges that meet there.
  const wxPoint top_left[] = {{in.x, in.y}, {in.x + leg, in.y}, {in.x, in.y + leg}};
  const wxPoint top_right[] = {
      {in.GetRight() + 1, in.y}, {in.GetRight() + 1 - leg, in.y}, {in.GetRight() + 1, in.y + leg}};
  const wxPoint bottom_left[] = {
      {in.x, in.GetBottom() + 1}, {in.x + leg, in.GetBottom() + 1}, {in.x, in.GetBottom() + 1 - leg}};
  const wxPoint bottom_right[] = {{in.GetRight() + 1, in.GetBottom() + 1},
                                  {in.GetRight() + 1 - leg, in.GetBottom() + 1},
                                  {in.GetRight() + 1, in.GetBottom() + 1 - leg}};
  dc.DrawPolygon(3, top_left);
  dc.DrawPolygon(3, top_right);
  dc.DrawPolygon(3, bottom_left);
  dc.DrawPolygon(3, bottom_right);
}

// The figurine centred: for a white piece the solid figure in the light body
// colour and the outlined figure over it in the dark edge colour; for a
// black piece a light halo round the solid figure in the dark body colour.
void draw_piece(wxDC& dc, const wxRect& r, chess::Piece p, const Palette& palette) {
  const wxString solid = wxString::FromUTF8(figurine_of(p));
  dc.SetFont(figurine_font(r.height));
  const wxSize extent = dc.GetTextExtent(solid);
  const int x = r.x + (r.width - extent.x) / 2, y = r.y + (r.height - extent.y) / 2;
  const bool white = chess::color_of(p) == chess::WHITE;
  // Never below 1: a square under 40 pixels would give 0, and the loops below, which step by halo,
  // would not end. A height of 60 gives 1, 80 gives 2.
  const int halo = std::max(1, r.height / 40);
  dc.SetTextForeground(colour(white ? palette.white_edge : palette.black_edge));
  // Eight shifted copies in the edge colour form the outline; the fill has to be drawn after them,
  // or they would cover it.
  for (int dx = -halo; dx <= halo; dx += halo)
    for (int dy = -halo; dy <= halo; dy += halo)
      if (dx != 0 || dy != 0) dc.DrawText(solid, x + dx, y + dy);
  dc.SetTextForeground(colour(white ? palette.white_fill : palette.black_fill));
  dc.DrawText(solid, x, y);
}

class SquarePainter : public wxGridCellRenderer {
 public:
  void Draw(wxGrid&, wxGridCellAttr&, wxDC& dc, const wxRect& rect, int row, int column, bool) override {
    const Palette& palette = current_palette();
    // Row and column count here as a place on the screen, while g.x and g.y are a file and a rank,
    // so the cursor's mark can be painted in another cell than the one the grid has selected.
    const chess::Square s = square_at({row, column}, bottom_side());
    const bool light = light_square(s);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour(light ? palette.light_square : palette.dark_square)));
    dc.DrawRectangle(rect);
    // Looking back, the picked-up piece belongs to the game, not to the position shown.
    const chess::Board& shown = shown_board(g);
    const std::optional<chess::Square> held =
        g.source && !looked_at(g) ? std::optional<chess::Square>(chess::make_square(g.source->file, g.source->rank))
                                  : std::nullopt;
    const SquareMarks marks = marks_of(shown, s, chess::make_square(g.x, g.y), held, shown_last_move(g));
    const MarkGeometry m = mark_geometry(std::min(rect.width, rect.height));
    auto on = [light](const OnSquares& c) { return light ? c.on_light : c.on_dark; };
    if (marks.check) {
      dc.SetPen(wxPen(colour(on(palette.check)), m.ring_width));
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      // The pen straddles the circle, so half its width comes off as well: with a side of 60, a
      // band of 3 and a ring of 4 the radius is 22, and the ring ends 6 pixels inside the square,
      // clear of both frames.
      const int radius = std::min(rect.width, rect.height) / 2 - 2 * m.band - m.ring_width / 2;
      dc.DrawCircle(rect.x + rect.width / 2, rect.y + rect.height / 2, radius);
    }
    const chess::Piece p = shown.piece_at(s);
    if (p != chess::NO_PIECE) draw_piece(dc, rect, p, palette);
    if (marks.last_move) draw_corners(dc, rect, 2 * m.band, m.corner, on(palette.last_move));
    if (marks.picked_up) draw_frame(dc, rect, m.band, m.band, on(palette.picked_up));
    if (marks.cursor) draw_frame(dc, rect, 0, m.band, on(palette.cursor));
  }
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr&, wxDC&, int, int) override {
    return wxSize(grid.GetDefaultColSize(), grid.GetDefaultRowSize());
  }
  wxGridCellRenderer* Clone() const override { return new SquarePainter; }
};

wxFont label_font() { return wxFont(wxFontInfo(label_points(g.options.text_size)).Bold()); }

}  // namespace

void dress_board(wxGrid& grid, wxStaticText& line, wxSize room) {
  const Palette& palette = current_palette();
  const wxFont font = label_font();
  grid.SetLabelFont(font);
  line.SetFont(font);
  int text_width = 0, text_height = 0;
  grid.GetTextExtent("Hg", &text_width, &text_height, nullptr, nullptr, &font);
  const BoardLayout layout = layout_for(room.x, room.y, text_height);
  grid.SetDefaultRenderer(new SquarePainter);
  grid.EnableGridLines(false);
  // With any width here the grid would outline its own current cell, which need not be where the
  // painter draws the cursor.
  grid.SetCellHighlightPenWidth(0);
  grid.SetCellHighlightROPenWidth(0);
  grid.DisableDragGridSize();
  grid.SetRowLabelSize(layout.label);
  grid.SetColLabelSize(layout.label);
  // Passing true resizes the rows that already exist too, not just the default.
  grid.SetDefaultRowSize(layout.square, true);
  grid.SetDefaultColSize(layout.square, true);
  grid.SetLabelBackgroundColour(colour(palette.label_background));
  grid.SetLabelTextColour(colour(palette.label_text));
  const auto ranks = rank_labels(bottom_side());
  const auto files = file_labels(bottom_side());
  for (int i = 0; i < 8; ++i) {
    grid.SetRowLabelValue(i, wxString(ranks[i]));
    grid.SetColLabelValue(i, wxString(files[i]));
  }
  line.SetBackgroundColour(colour(palette.label_background));
  line.SetForegroundColour(colour(palette.label_text));
  line.SetMinSize(wxSize(layout.label + 8 * layout.square, layout.status));
  grid.SetMinSize(wxSize(layout.label + 8 * layout.square, layout.label + 8 * layout.square));
  grid.SetSize(grid.GetMinSize());
  grid.ForceRefresh();
}

void refresh_board(wxGrid& grid, wxStaticText& line, const std::string& said) {
  // This text must contain a line break: while looking back, the insert below goes before the
  // first one, and without any, find returns npos and insert throws.
  std::string line_text = board_line_text(said, g.board.side_to_move());
  // Looking back, the grid is not the game: the line says so beside whose turn it is.
  if (const auto where = looking_at_text(g)) line_text.insert(line_text.find('\n'), " " + *where);
  const wxString text = wxString::FromUTF8(line_text);
  if (line.GetLabelText() != text) line.SetLabelText(text);
  // Only the cell area is repainted, and without erasing first, since the painter fills each
  // cell's whole rectangle.
  grid.GetGridWindow()->Refresh(false);
}

}  // namespace game
