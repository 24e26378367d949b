/*
 * Searches a list of positions on a worker thread and gathers one verdict for each, in order. The
 * constructor starts run, which appends each verdict under mutex_ and then calls the waker; other
 * threads read copies through the same mutex. Stopping silences the waker, raises a flag that the
 * searches are given too, and joins the thread.
 */
#include "game/analysis/game_analyser.h"

#include "game/analysis/position_search.h"

namespace game {

std::vector<chess::Board> positions_of(const chess::Board& game) {
  std::vector<chess::Board> out;
  const std::size_t moves = game.move_stack().size();
  // Entry i is the position before move i, and the game itself comes last: 3 moves give 4 boards.
  for (std::size_t i = 0; i < moves; ++i) out.emplace_back(game.position_before(i));
  out.push_back(game);
  return out;
}

GameAnalyser::GameAnalyser(std::vector<chess::Board> positions, std::chrono::milliseconds per_position,
                           std::vector<EngineRecord> engines, std::function<void()> wake, GameAnalysis known)
    : total_(positions.size()),
      wake_(std::move(wake)),
      worker_([this, positions = std::move(positions), per_position, engines = std::move(engines),
               known = std::move(known)]() mutable {
        run(std::move(positions), per_position, std::move(engines), std::move(known));
      }) {}

GameAnalyser::~GameAnalyser() { stop(); }

void GameAnalyser::stop() {
  {
    std::lock_guard lock(mutex_);
    // Taking the lock waits for a waker call in progress; after this none can begin. A second stop
    // finds nothing to join.
    wake_ = nullptr;
  }
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

std::size_t GameAnalyser::done() const {
  std::lock_guard lock(mutex_);
  return result_.positions.size();
}

bool GameAnalyser::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

GameAnalysis GameAnalyser::result() const {
  std::lock_guard lock(mutex_);
  return result_;
}

std::string GameAnalyser::engine_name() const {
  std::lock_guard lock(mutex_);
  return engine_name_;
}

void GameAnalyser::wake() {
  // The waker runs with the lock held, so it must not call done, result or stop, which would wait
  // for the same mutex.
  std::lock_guard lock(mutex_);
  if (wake_) wake_();
}

void GameAnalyser::run(std::vector<chess::Board> positions, std::chrono::milliseconds per_position,
                       std::vector<EngineRecord> engines, GameAnalysis known) {
  if (positions.empty()) return;
  std::unique_ptr<PositionSearch> engine;    // started at the first position not known
  std::unique_ptr<PositionSearch> fallback;  // the built-in search, for a position the engine fails on
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (stop_) return;
    const chess::Board& board = positions[i];
    std::optional<PositionVerdict> verdict;
    // Place and key must both match, so a game that went another way is searched again where it
    // differs.
    if (i < known.positions.size() && known.positions[i].key == board.position().key()) {
      verdict = known.positions[i];
    } else if (const std::optional<EngineScore> over = final_score(board)) {
      verdict = PositionVerdict{board.position().key(), *over, std::nullopt};
    } else {
      if (!engine) {
        engine = best_search_for(board, engines);
        std::lock_guard lock(mutex_);
        engine_name_ = engine->name();
      }
      verdict = engine->search(board, per_position, stop_);
      // No verdict means either a stop or a failed engine; only a failure goes to the built-in
      // search.
      if (!verdict && !stop_) {
        if (!fallback) fallback = builtin_search();
        verdict = fallback->search(board, per_position, stop_);
      }
    }
    if (!verdict) return;  // stopped
    {
      // The last verdict and finished_ are set under one lock, so whoever sees finished gets the
      // full result. The lock ends before wake, which takes it again.
      std::lock_guard lock(mutex_);
      result_.positions.push_back(*verdict);
      if (result_.positions.size() == total_) finished_ = true;
    }
    wake();
  }
}

}  // namespace game
