// What the window holds of the review and of a hint or evaluation while they
// run: each on a worker of its own, with what is needed to tell the answer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "game/analysis/game_analyser.h"
#include "game/analysis/review_progress.h"

namespace game {

struct AnalysisSession {
  // The review of the game while it runs, and what is said of its progress.
  std::unique_ptr<GameAnalyser> review;
  std::optional<ReviewProgress> progress;
  // H or E while its search runs: which, and the position asked about (the
  // answer is dropped if the position shown is another by then).
  enum class Question { Hint, Evaluation };
  std::unique_ptr<GameAnalyser> question;
  Question asked = Question::Hint;
  std::uint64_t asked_key = 0;
};

}  // namespace game
