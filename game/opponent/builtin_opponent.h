// The built-in opponent: the evaluation component's search on a worker
// thread, one per move, on its own copy of the board.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "chess/polyglot.h"
#include "game/opponent/opponent.h"
#include "tables/strength.h"

namespace game {

class BuiltinOpponent : public Opponent {
 public:
  // `strength`: a level, or the setting 1 casual, 2 full strength. The book,
  // when given, must outlive the opponent.
  BuiltinOpponent(tables::Strength strength, const chess::polyglot::Book* book);
  ~BuiltinOpponent() override;
  // On a clock, the search gives itself search_budget of its time.
  void request_move(const chess::Board& board, const clock::GameClock* clock = nullptr) override;
  std::optional<OpponentReply> poll() override;
  void stop() override;
  void set_waker(std::function<void()> wake) override;
  // Its own short search of the board.
  std::optional<EngineScore> draw_score(const chess::Board& board, chess::Color computer) override;
  // When the search ended with the latest move found (for a benchmark).
  std::chrono::steady_clock::time_point found_at();

 private:
  // The worker: searches its board and leaves the move in ai_move.
  void internalai(chess::Board board, unsigned request, std::chrono::milliseconds budget);

  tables::Strength strength_;
  const chess::polyglot::Book* book_;
  std::thread worker_;
  std::atomic<bool> stop_search_{false};
  std::mutex mutex_;
  std::optional<chess::Move> ai_move;               // guarded by mutex_
  std::function<void()> wake_;                      // guarded by mutex_
  std::chrono::steady_clock::time_point found_at_;  // guarded by mutex_
  unsigned request_ = 0;                            // guarded by mutex_: bumped by every stop
};

}  // namespace game
