#include "game/analysis/game_analysis.h"

namespace game {

namespace {

// The score of the position for the side that has just moved into it: a mate
// suffered there ("mate in 0") is one given, as good as a mate in one.
EngineScore for_mover(const EngineScore& next) {
  if (next.kind == EngineScore::Kind::Mate && next.value == 0) return {EngineScore::Kind::Mate, 1};
  return next.for_other_side();
}

}  // namespace

std::optional<EngineScore> final_score(const chess::Board& board) {
  const chess::Outcome outcome = board.outcome();
  if (!outcome.over()) return std::nullopt;
  if (outcome.winner == chess::Winner::None) return EngineScore{EngineScore::Kind::Centipawns, 0};
  const bool won = (outcome.winner == chess::Winner::White) == (board.side_to_move() == chess::WHITE);
  // Mate "in 0": the game is already decided; a win for the side to move
  // (a variant's) is a mate it has given.
  return EngineScore{EngineScore::Kind::Mate, won ? 1 : 0};
}

std::optional<MoveAssessment> assess_move(const GameAnalysis& analysis, const chess::Board& game, std::size_t i) {
  const std::size_t moves = game.move_stack().size();
  if (i >= moves || i + 1 >= analysis.positions.size()) return std::nullopt;
  const PositionVerdict& before = analysis.positions[i];
  const PositionVerdict& after = analysis.positions[i + 1];
  if (before.key != game.position_before(i).key() || after.key != game.position_before(i + 1).key())
    return std::nullopt;
  MoveAssessment a;
  a.mover = game.position_before(i).side_to_move();
  a.best_score = before.score;
  a.after = for_mover(after.score);
  const chess::Move played = game.move_stack()[i];
  const bool engine_choice = before.best && *before.best == played;
  a.verdict = judge_move(a.best_score, a.after, engine_choice);
  if (!engine_choice && a.verdict >= Verdict::Inaccuracy) a.better = before.best;
  return a;
}

ErrorCount count_errors(const GameAnalysis& analysis, const chess::Board& game, chess::Color side) {
  ErrorCount count;
  for (std::size_t i = 0; i < game.move_stack().size(); ++i) {
    const std::optional<MoveAssessment> a = assess_move(analysis, game, i);
    if (!a || a->mover != side) continue;
    if (a->verdict == Verdict::Mistake) ++count.mistakes;
    if (a->verdict == Verdict::Blunder) ++count.blunders;
  }
  return count;
}

std::optional<std::size_t> next_error(const GameAnalysis& analysis, const chess::Board& game,
                                      std::optional<std::size_t> from, bool forward) {
  const std::size_t moves = game.move_stack().size();
  auto is_error_at = [&](std::size_t i) {
    const std::optional<MoveAssessment> a = assess_move(analysis, game, i);
    return a && is_error(a->verdict);
  };
  if (forward) {
    for (std::size_t i = from ? *from + 1 : 0; i < moves; ++i)
      if (is_error_at(i)) return i;
    return std::nullopt;
  }
  for (std::size_t i = from.value_or(moves); i-- > 0;)
    if (is_error_at(i)) return i;
  return std::nullopt;
}

}  // namespace game
