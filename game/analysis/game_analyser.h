// The analysis worker: every position of a game, one after another, asked of
// the best engine for the variant on a thread of its own, so the board stays
// in use meanwhile. The window learns of its progress through a waker and
// reads what is done whenever it likes.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "chess/board.h"
#include "game/analysis/game_analysis.h"
#include "game/shell/state.h"

namespace game {

// A quarter of a second a position: a 60-move game is analysed in half a
// minute, while Stockfish still looks 14 or more plies ahead in that time.
constexpr std::chrono::milliseconds ANALYSIS_TIME{250};
// A hint or an evaluation (H, E): one position, well under a second.
constexpr std::chrono::milliseconds HINT_TIME{500};

// The positions the analysis of `game` looks at: the one each move was played
// from, then the present (with the game's history, so its end is known).
std::vector<chess::Board> positions_of(const chess::Board& game);

class GameAnalyser {
 public:
  // Starts at once. `engines` are the installed engines to choose from
  // (find_installed_engines); `wake` is called on the worker after each
  // position and at the end (it must only hand the news on). A position
  // `known` already holds at the same place is taken from it unsearched: a
  // game reviewed again after a few more moves is analysed only where new.
  GameAnalyser(std::vector<chess::Board> positions, std::chrono::milliseconds per_position,
               std::vector<EngineRecord> engines, std::function<void()> wake, GameAnalysis known = {});
  ~GameAnalyser();  // stops
  GameAnalyser(const GameAnalyser&) = delete;
  GameAnalyser& operator=(const GameAnalyser&) = delete;

  // Ends the analysis (the engine is told to quit) and joins the worker; the
  // waker is not called afterwards.
  void stop();
  std::size_t total() const { return total_; }
  std::size_t done() const;
  bool finished() const;
  // What has been analysed so far, the first positions in order.
  GameAnalysis result() const;
  // Who analyses: known once the worker has started its engine (empty
  // while every position was known or over).
  std::string engine_name() const;

 private:
  void run(std::vector<chess::Board> positions, std::chrono::milliseconds per_position,
           std::vector<EngineRecord> engines, GameAnalysis known);
  void wake();

  const std::size_t total_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  GameAnalysis result_;         // guarded by mutex_
  bool finished_ = false;       // guarded by mutex_
  std::string engine_name_;     // guarded by mutex_
  std::function<void()> wake_;  // guarded by mutex_
  std::thread worker_;          // last: it starts once everything above exists
};

}  // namespace game
