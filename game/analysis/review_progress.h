// What the player hears and sees of a review while it runs: the move being
// analysed out of the game's moves, said every ten moves and on request, and
// the share done for the progress bar.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chess/board.h"

namespace game {

class ReviewProgress {
 public:
  // The game as the review started on it (the positions of positions_of).
  explicit ReviewProgress(const chess::Board& game);
  // "Analysing move 23 of 61." with `done` positions analysed.
  std::string now(std::size_t done) const;
  // The same once a tenth, twentieth … move is reached, once each; nothing otherwise.
  std::optional<std::string> news(std::size_t done);
  std::size_t positions() const { return numbers_.size() + 1; }

 private:
  int number_at(std::size_t done) const;
  std::vector<int> numbers_;  // the full-move number of each of the game's moves
  int told_ = 0;              // the last move number said
};

}  // namespace game
