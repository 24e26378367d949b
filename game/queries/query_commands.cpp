// The board's question commands: each reads the position shown (the one
// looked back at, or the game's) and the cursor from g, asks game/queries for the answer, speaks it and, for the jumps,
// moves the cursor (the grid then announces the square; the jumps add only their notices).
#include <algorithm>
#include <span>

#include "chess/types.h"
#include "game/board/announcements.h"
#include "game/board/review.h"
#include "game/game.h"
#include "game/queries/lines.h"
#include "game/queries/queries.h"
#include "game/queries/side_pieces.h"
#include "game/queries/threats.h"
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

// The moves so far in the chosen style: the last three full moves, or all.
void speak_history(int full_moves) {
  const std::size_t saved = std::min(g.loaded_entries, g.move_stack.size());
  speak(history_text(g.move_records, full_moves, g.options, std::span(g.move_stack).first(saved)));
}

}  // namespace

void Mywin::attacked_by(wxCommandEvent&) {
  speak_all(queries::attack_texts(shown_board(g), ~g.player_colour(), cursor_square(), g.options.square_letters));
}

void Mywin::defended_by(wxCommandEvent&) {
  speak_all(queries::defence_texts(shown_board(g), cursor_square(), g.player_colour(), g.options.square_letters));
}

void Mywin::read_file(wxCommandEvent&) { speak(queries::file_text(shown_board(g), g.x, g.options.square_letters)); }
void Mywin::read_rank(wxCommandEvent&) { speak(queries::rank_text(shown_board(g), g.y, g.options.square_letters)); }
void Mywin::read_diagonals(wxCommandEvent&) {
  speak_all(queries::diagonal_texts(shown_board(g), cursor_square(), g.options.square_letters));
}

void Mywin::white_pieces(wxCommandEvent&) {
  speak_all(queries::side_pieces_texts(shown_board(g), chess::WHITE, g.options.square_letters));
}
void Mywin::black_pieces(wxCommandEvent&) {
  speak_all(queries::side_pieces_texts(shown_board(g), chess::BLACK, g.options.square_letters));
}

void Mywin::your_threatened(wxCommandEvent&) {
  speak_all(queries::your_threatened_texts(shown_board(g), g.player_colour(), g.options.square_letters));
}
void Mywin::their_threatened(wxCommandEvent&) {
  speak_all(queries::their_threatened_texts(shown_board(g), g.player_colour(), g.options.square_letters));
}

void Mywin::nextpiece(char p) { go(*this, queries::next_of_type(shown_board(g), cursor_square(), p)); }

void Mywin::pa(wxCommandEvent&) { nextpiece('p'); }
void Mywin::qa(wxCommandEvent&) { nextpiece('q'); }
void Mywin::ka(wxCommandEvent&) { nextpiece('k'); }
void Mywin::ba(wxCommandEvent&) { nextpiece('b'); }
void Mywin::kn(wxCommandEvent&) { nextpiece('n'); }
void Mywin::ra(wxCommandEvent&) { nextpiece('r'); }

void Mywin::npiece(wxCommandEvent&) { go(*this, queries::next_piece(shown_board(g), cursor_square())); }
void Mywin::ppiece(wxCommandEvent&) { go(*this, queries::previous_piece(shown_board(g), cursor_square())); }

void Mywin::lmove(wxCommandEvent&) {
  const std::optional<std::string> styled = queries::last_move_in_style(g.move_records, ~g.player_colour(), g.options);
  speak(styled ? *styled : queries::last_move_text(g.lastmove, g.options.square_letters));
}

void Mywin::move(wxCommandEvent&) {
  speak_all(queries::legal_move_texts(shown_board(g), cursor_square(), g.player_colour(), g.options.square_letters));
}

void Mywin::recent_moves(wxCommandEvent&) { speak_history(3); }
void Mywin::whole_game(wxCommandEvent&) { speak_history(0); }

// Repeating does not store, so the text repeated stays the one to repeat.
void Mywin::repeat(wxCommandEvent&) { speak(queries::repeat_text(lastsaid), false, false); }

void Mywin::checks(wxCommandEvent&) {
  const chess::Position& p = shown_board(g).position();
  speak(check_count_sentence(p.checks_given(chess::WHITE), p.checks_given(chess::BLACK)));
}

}  // namespace game
