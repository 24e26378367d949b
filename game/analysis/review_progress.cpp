/*
 * Keeps the full-move number of each move in the game and turns a count of analysed positions into
 * a progress sentence, at once or at every tenth number.
 */
#include "game/analysis/review_progress.h"

#include <algorithm>

#include "game/analysis/analysis_texts.h"

namespace game {

// How often the progress is said by itself, in moves.
constexpr int PROGRESS_EVERY = 10;

ReviewProgress::ReviewProgress(const chess::Board& game) {
  for (std::size_t i = 0; i < game.move_stack().size(); ++i)
    numbers_.push_back(game.position_before(i).fullmove_number());
}

int ReviewProgress::number_at(std::size_t done) const {
  if (numbers_.empty()) return 1;
  // Once the count passes the last move, the last number is kept.
  return numbers_[std::min(done, numbers_.size() - 1)];
}

std::string ReviewProgress::now(std::size_t done) const {
  return analysing_sentence(number_at(done), numbers_.empty() ? 1 : numbers_.back());
}

std::optional<std::string> ReviewProgress::news(std::size_t done) {
  if (done >= numbers_.size()) return std::nullopt;  // the present, after the last move
  const int number = number_at(done);
  // White's and Black's tenth moves share number 10; told_ keeps the second silent.
  if (number % PROGRESS_EVERY != 0 || number == told_) return std::nullopt;
  told_ = number;
  return now(done);
}

}  // namespace game
