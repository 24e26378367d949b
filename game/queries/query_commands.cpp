// The board's question commands: each reads the position and the cursor from
// g, asks game/queries for the answer, speaks it and, for the jumps, moves the
// cursor (the grid then announces the square; the jumps add only their notices).
#include "chess/types.h"
#include "game/board/announcements.h"
#include "game/game.h"
#include "game/queries/queries.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"

namespace game {

namespace {

chess::Square cursor_square() { return chess::make_square(g.x, g.y); }

void speak_all(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) speak(text);
}

// The notice first, so that it comes before the grid names the new square.
void go(Mywin& win, const queries::Jump& jump) {
  if (!jump.notice.empty()) speak(jump.notice);
  if (jump.target) win.set_cursor(chess::file_of(*jump.target), chess::rank_of(*jump.target));
}

}  // namespace

void Mywin::attacked_by(wxCommandEvent&) {
  speak_all(queries::attack_texts(g.board, ~g.player_colour(), cursor_square()));
}

void Mywin::nextpiece(char p) { go(*this, queries::next_of_type(g.board, cursor_square(), p)); }

void Mywin::pa(wxCommandEvent&) { nextpiece('p'); }
void Mywin::qa(wxCommandEvent&) { nextpiece('q'); }
void Mywin::ka(wxCommandEvent&) { nextpiece('k'); }
void Mywin::ba(wxCommandEvent&) { nextpiece('b'); }
void Mywin::kn(wxCommandEvent&) { nextpiece('n'); }
void Mywin::ra(wxCommandEvent&) { nextpiece('r'); }

void Mywin::npiece(wxCommandEvent&) { go(*this, queries::next_piece(g.board, cursor_square())); }
void Mywin::ppiece(wxCommandEvent&) { go(*this, queries::previous_piece(g.board, cursor_square())); }

void Mywin::lmove(wxCommandEvent&) { speak(queries::last_move_text(g.lastmove)); }

void Mywin::move(wxCommandEvent&) { speak_all(queries::legal_move_texts(g.board, cursor_square(), g.player_colour())); }

// Repeating does not store, so the text repeated stays the one to repeat.
void Mywin::repeat(wxCommandEvent&) { speak(queries::repeat_text(lastsaid), false, false); }

void Mywin::checks(wxCommandEvent&) {
  const chess::Position& p = g.board.position();
  speak(check_count_sentence(p.checks_given(chess::WHITE), p.checks_given(chess::BLACK)));
}

}  // namespace game
