#include "game/board/review.h"

#include "game/analysis/analysis_texts.h"
#include "game/analysis/game_analysis.h"
#include "game/analysis/game_review.h"
#include "game/board/announcements.h"
#include "game/board/move_record.h"

namespace game {

namespace {

std::size_t moves_of(const SharedState& s) { return s.board.move_stack().size(); }

// A loaded game starts where it was saved: its earlier moves have no positions.
bool loaded(const SharedState& s) { return s.loaded_entries > 0; }

// Where the player is: the moves of the position looked at, or all of them.
std::size_t ply_of(const SharedState& s) { return looked_at(s).value_or(moves_of(s)); }

// The game's move that led to the position after `ply` moves: the position
// before it is where that position comes from (the start, for none).
std::size_t last_move_of(std::size_t ply) { return ply == 0 ? 0 : ply - 1; }

// Shows the position after the game's first `ply` moves; all of them are the present.
void look_at(SharedState& s, std::size_t ply) {
  if (ply >= moves_of(s)) return stop_looking_back(s);
  const std::size_t i = last_move_of(ply);
  s.looking_at = LookedAt{ply, chess::Board(ply == 0 ? s.board.position_before(0) : s.board.position_after(i)),
                          s.board.position_before(i).key(), s.board.move_stack()[i]};
}

// The move that led to the position after `ply` (at least 1) moves, and
// what the review says of it once the game has been reviewed.
void say_move(const SharedState& s, std::size_t ply, Effects& out) {
  const std::size_t i = ply - 1;
  std::string text = looked_at_move_sentence(
      record_move(chess::Board(s.board.position_before(i)), s.board.move_stack()[i]), s.options);
  if (const std::optional<std::string> review = reviewed_step_text(s, i)) text += " " + *review;
  out.speak(text);
}

}  // namespace

void step_back(SharedState& s, Effects& out) {
  const std::size_t at = ply_of(s);
  if (at == 0) return out.speak(no_earlier_position_sentence(loaded(s)));
  look_at(s, at - 1);
  if (at - 1 == 0)
    out.speak(looked_at_start_sentence(loaded(s)));
  else
    say_move(s, at - 1, out);
}

void step_forward(SharedState& s, Effects& out) {
  if (!looked_at(s)) return out.speak(present_position_sentence());
  const std::size_t at = *looked_at(s) + 1;
  look_at(s, at);
  say_move(s, at, out);
  if (!looked_at(s)) out.speak(present_position_sentence());
}

void to_start(SharedState& s, Effects& out) {
  if (ply_of(s) == 0) return out.speak(no_earlier_position_sentence(loaded(s)));
  look_at(s, 0);
  out.speak(looked_at_start_sentence(loaded(s)));
}

void to_present(SharedState& s, Effects& out) {
  if (!looked_at(s)) return out.speak(present_position_sentence());
  stop_looking_back(s);
  out.speak(back_to_the_game_sentence());
}

void to_mistake(SharedState& s, bool forward, Effects& out) {
  if (!s.analysis) return out.speak(not_reviewed_sentence());
  // The search starts beside the move that led to the position looked at, or
  // in the present after the last move; that move itself is passed over.
  const std::optional<std::size_t> at = looked_at(s);
  std::optional<std::size_t> from;
  if (forward && ply_of(s) > 0) from = ply_of(s) - 1;
  if (!forward) from = at ? last_move_of(*at) : moves_of(s);
  const std::optional<std::size_t> found = next_error(*s.analysis, s.board, from, forward);
  if (!found) return out.speak(no_more_mistakes_sentence(forward));
  look_at(s, *found + 1);
  say_move(s, *found + 1, out);
  if (!looked_at(s)) out.speak(present_position_sentence());
}

void stop_looking_back(SharedState& s) { s.looking_at.reset(); }

std::optional<std::size_t> looked_at(const SharedState& s) {
  if (!s.looking_at || s.looking_at->moves >= moves_of(s)) return std::nullopt;
  const std::size_t i = last_move_of(s.looking_at->moves);
  if (s.board.position_before(i).key() != s.looking_at->played_from ||
      (s.looking_at->moves > 0 && s.board.move_stack()[i] != s.looking_at->move))
    return std::nullopt;
  return s.looking_at->moves;
}

const chess::Board& shown_board(const SharedState& s) { return looked_at(s) ? s.looking_at->board : s.board; }

std::array<int, 2> shown_last_move(const SharedState& s) {
  const std::optional<std::size_t> ply = looked_at(s);
  if (!ply) return s.lastmove;
  if (*ply == 0) return {0, 0};
  const std::optional<chess::MoveDescription> d =
      chess::Board(s.board.position_before(*ply - 1)).describe(s.board.move_stack()[*ply - 1]);
  if (!d) return {0, 0};
  return {d->drop ? d->to : d->from, d->to};
}

namespace {

// The number of the move looked at; 0 at the start.
int number_looked_at(const SharedState& s, std::size_t ply) {
  return ply == 0 ? 0 : s.board.position_before(ply - 1).fullmove_number();
}

}  // namespace

std::optional<std::string> looking_at_text(const SharedState& s) {
  const std::optional<std::size_t> ply = looked_at(s);
  if (!ply) return std::nullopt;
  return looking_at_sentence(number_looked_at(s, *ply), loaded(s));
}

std::optional<std::string> looking_back_refusal(const SharedState& s) {
  if (s.finished) return finished_game_refusal_sentence();
  const std::optional<std::size_t> ply = looked_at(s);
  if (!ply) return std::nullopt;
  return looking_back_refusal_sentence(number_looked_at(s, *ply), loaded(s));
}

}  // namespace game
