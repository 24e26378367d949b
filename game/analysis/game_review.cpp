/*
 * Connects the shared state of the running game to the analysis functions. A move's assessment
 * goes through reviewed_move, which is empty until an analysis exists, and the step text then
 * turns the mover's score into the player's. Hints are stored in the state as move counts, added
 * by record_hint and read back by hint_before_move and hints_used.
 */
#include "game/analysis/game_review.h"

#include <algorithm>

#include "game/analysis/analysis_texts.h"
#include "game/board/announcements.h"
#include "game/board/move_record.h"

namespace game {

std::optional<MoveAssessment> reviewed_move(const SharedState& s, std::size_t i) {
  if (!s.analysis) return std::nullopt;
  return assess_move(*s.analysis, s.board, i);
}

std::optional<std::string> reviewed_step_text(const SharedState& s, std::size_t i) {
  const std::optional<MoveAssessment> a = reviewed_move(s, i);
  if (!a) return std::nullopt;
  std::optional<std::string> better;
  if (a->better) better = move_phrase(record_move(chess::Board(s.board.position_before(i)), *a->better), s.options);
  // The stored score belongs to the mover, so after an opponent's move it is turned round before
  // "you" can be said of it.
  const EngineScore mine = a->mover == s.player_colour() ? a->after : a->after.for_other_side();
  return verdict_sentence(*a, better) + " " + evaluation_sentence(mine);
}

std::string review_summary(const SharedState& s) {
  // Without an analysis an empty one stands in: assess_move then finds nothing to judge and both
  // counts stay 0.
  const GameAnalysis none;
  const GameAnalysis& analysis = s.analysis ? *s.analysis : none;
  return summary_sentence(count_errors(analysis, s.board, s.player_colour()),
                          count_errors(analysis, s.board, ~s.player_colour()), s.mode == "online");
}

void record_hint(SharedState& s) {
  const std::size_t moves = s.board.move_stack().size();
  // With 4 moves played the hint is stored as 4, the index the next move will have. Asking again
  // before that move adds nothing.
  if (std::find(s.hints_at.begin(), s.hints_at.end(), moves) == s.hints_at.end()) s.hints_at.push_back(moves);
}

bool hint_before_move(const SharedState& s, std::size_t i) {
  return std::find(s.hints_at.begin(), s.hints_at.end(), i) != s.hints_at.end();
}

int hints_used(const SharedState& s) { return int(s.hints_at.size()); }

std::optional<std::string> question_refusal(const SharedState& s, bool hint) {
  if (s.mode == "online") return hints_online_sentence();
  if (hint && (s.board.side_to_move() != s.player_colour() || s.board.outcome().over()))
    return std::string("It is not your turn.");
  return std::nullopt;
}

EngineScore for_player(const SharedState& s, const chess::Board& board, const EngineScore& for_side_to_move) {
  return board.side_to_move() == s.player_colour() ? for_side_to_move : for_side_to_move.for_other_side();
}

}  // namespace game
