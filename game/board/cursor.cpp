// Walking the board: the arrow commands, the square's name and colour, the
// announcement of every square the cursor lands on, and Enter.
#include <wx/grid.h>

#include "game/board/review.h"
#include "game/board/square_text.h"
#include "game/game.h"
#include "game/shell/sound.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"

namespace game {

namespace {

// One step of the cursor along one field, with a tap at the edge; the
// command goes on to any other handler.
void arrow(Mywin& win, int& field, int edge, int delta, wxCommandEvent& event) {
  if (field == edge)
    play("tap.ogg");
  else
    field += delta;
  win.set_cursor(g.x, g.y);
  event.Skip();
}

// The cursor's square as the player hears it: with the chosen letters, cutting
// off what is being said when the player asked for that.
void speak_cursor_square() {
  speak(square_description(shown_board(g), g.x, g.y, g.options.square_letters),
        g.options.cursor_speech == CursorSpeech::Interrupting);
}

// Whether Up goes toward rank 8: from the player's side of the board, for white.
bool arrows_from_side() { return g.options.arrow_keys == ArrowKeys::FromPlayersSide; }

}  // namespace

void Mywin::set_cursor(int file, int rank) {
  g.x = file;
  g.y = rank;
  if (grid == nullptr) return;
  // Selecting the cell the cursor is on raises no event; the player still
  // hears where the cursor is.
  if (grid->GetGridCursorRow() == file && grid->GetGridCursorCol() == rank)
    speak_cursor_square();
  else
    grid->SetGridCursor(file, rank);
}

// As the board has always been walked, Up lowers the rank; from the player's
// side, Up goes toward the opponent and, for black, Left and Right swap.
void Mywin::upa(wxCommandEvent& event) {
  if (arrows_from_side() && g.wantturn)
    arrow(*this, g.y, 7, +1, event);
  else
    arrow(*this, g.y, 0, -1, event);
}
void Mywin::downa(wxCommandEvent& event) {
  if (arrows_from_side() && g.wantturn)
    arrow(*this, g.y, 0, -1, event);
  else
    arrow(*this, g.y, 7, +1, event);
}
void Mywin::lefta(wxCommandEvent& event) {
  if (arrows_from_side() && !g.wantturn)
    arrow(*this, g.x, 7, +1, event);
  else
    arrow(*this, g.x, 0, -1, event);
}
void Mywin::righta(wxCommandEvent& event) {
  if (arrows_from_side() && !g.wantturn)
    arrow(*this, g.x, 0, -1, event);
  else
    arrow(*this, g.x, 7, +1, event);
}

void Mywin::squarename(wxCommandEvent&) {
  speak(square_description(shown_board(g), g.x, g.y, g.options.square_letters));
}

void Mywin::squarecolor(wxCommandEvent&) { speak(g.squares[g.x][g.y]); }

void Mywin::OnCellChange(wxGridEvent& event) {
  g.x = event.GetRow();
  g.y = event.GetCol();
  speak_cursor_square();
}

void Mywin::dokey(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN) {
    do_move();
    return;
  }
  event.Skip();
}

void Mywin::sync_grid() {
  if (grid == nullptr) return;
  const chess::Board& shown = shown_board(g);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const chess::Piece p = shown.piece_at(chess::make_square(r, c));
      const wxString text = p == chess::NO_PIECE ? wxString() : wxString(chess::piece_letter(p));
      if (grid->GetCellValue(r, c) != text) grid->SetCellValue(r, c, text);
    }
  Refresh();
}

}  // namespace game
