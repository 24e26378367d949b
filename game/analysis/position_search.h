// The engine an analysis asks about each position: Debian's Stockfish for
// standard chess and Chess960, Fairy-Stockfish for the variants it plays,
// else the built-in search. Each search runs on the caller's thread (the
// analysis worker's) for a fixed time.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chess/board.h"
#include "game/analysis/game_analysis.h"
#include "game/shell/state.h"

namespace game {

class PositionSearch {
 public:
  virtual ~PositionSearch() = default;
  // The score and best move of a position whose game goes on, after about
  // `budget` of thought; nothing when `stop` was raised meanwhile or the
  // engine failed.
  virtual std::optional<PositionVerdict> search(const chess::Board& board, std::chrono::milliseconds budget,
                                                const std::atomic<bool>& stop) = 0;
  // "Stockfish", "Fairy-Stockfish" or "the built-in search", for a log and the tests.
  virtual std::string name() const = 0;
};

std::unique_ptr<PositionSearch> builtin_search();

// The engines of `installed` (find_installed_engines' records) worth trying
// for the board's variant, best first: Stockfish, then Fairy-Stockfish, for
// standard chess and Chess960; Fairy-Stockfish alone for the other variants.
std::vector<EngineRecord> analysis_engines_for(const chess::Board& board, const std::vector<EngineRecord>& installed);

// The first of those that starts and plays the variant (so Fairy-Stockfish's
// missing atomic falls to the next), else the built-in search. Blocks while
// an engine starts.
std::unique_ptr<PositionSearch> best_search_for(const chess::Board& board, const std::vector<EngineRecord>& installed);

}  // namespace game
