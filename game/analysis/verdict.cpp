#include "game/analysis/verdict.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Lichess's slope: the chance 50 + 50 * (2 / (1 + e^(-k cp)) - 1).
constexpr double CHANCE_SLOPE = 0.00368208;
// Beyond this many centipawns the chance is a certainty either way; a mate
// counts as more than any of them.
constexpr int CENTIPAWN_CAP = 10'000;
constexpr int MATE_CENTIPAWNS = 100'000;

}  // namespace

double winning_chance(const EngineScore& score) {
  if (score.kind == EngineScore::Kind::Mate) return score.value > 0 ? 100.0 : 0.0;
  const double cp = std::clamp(score.value, -CENTIPAWN_CAP, CENTIPAWN_CAP);
  return 50.0 + 50.0 * (2.0 / (1.0 + std::exp(-CHANCE_SLOPE * cp)) - 1.0);
}

int centipawns_of(const EngineScore& score) {
  if (score.kind == EngineScore::Kind::Centipawns) return std::clamp(score.value, -CENTIPAWN_CAP, CENTIPAWN_CAP);
  // Mate in n to give is worth more the sooner; mated (0 or less) the reverse.
  if (score.value > 0) return MATE_CENTIPAWNS - score.value;
  return -MATE_CENTIPAWNS - score.value;
}

Verdict judge_move(const EngineScore& best, const EngineScore& after, bool engine_choice) {
  if (engine_choice) return Verdict::Best;
  const double loss = winning_chance(best) - winning_chance(after);
  if (loss >= BLUNDER_LOSS) return Verdict::Blunder;
  if (loss >= MISTAKE_LOSS) return Verdict::Mistake;
  if (loss >= INACCURACY_LOSS) return Verdict::Inaccuracy;
  return Verdict::Good;
}

}  // namespace game
