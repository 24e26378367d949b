/*
 * Runs one search at a time on a worker thread and holds the move found until it is polled. A new
 * request first stops the previous one; the worker then searches without the lock and takes it
 * only to deliver. Each stop raises the request number, so a result that arrives after it is
 * dropped.
 */
#include "game/opponent/builtin_opponent.h"

#include "game/clock/search_clock.h"
#include "game/opponent/draw_offer.h"
#include "tables/tables.h"

namespace game {

BuiltinOpponent::BuiltinOpponent(tables::Strength strength, const chess::polyglot::Book* book)
    : strength_(strength), book_(book) {}

BuiltinOpponent::~BuiltinOpponent() { stop(); }

void BuiltinOpponent::request_move(const chess::Board& board, const clock::GameClock* clock) {
  std::chrono::milliseconds budget{0};  // none: the strength's own time
  if (clock) budget = clock::search_budget(clock->remaining(board.side_to_move()), clock->control().increment);
  stop();
  // Cleared only after stop() has joined the old worker, which could otherwise miss its signal.
  stop_search_ = false;
  unsigned request;
  {
    std::lock_guard lock(mutex_);
    request = request_;
  }
  worker_ = std::thread(&BuiltinOpponent::internalai, this, board, request, budget);
}

void BuiltinOpponent::internalai(chess::Board board, unsigned request, std::chrono::milliseconds budget) {
  const chess::Move move = ::tables::best_move(board, chess::Move(), strength_, book_, &stop_search_, budget);
  std::lock_guard lock(mutex_);
  if (request != request_) return;  // stopped meanwhile: nobody waits for it
  ai_move = move;
  found_at_ = std::chrono::steady_clock::now();
  // Called with mutex_ held, so the waker must not call poll, stop, found_at or set_waker itself:
  // they lock it again.
  if (wake_) wake_();
}

std::chrono::steady_clock::time_point BuiltinOpponent::found_at() {
  std::lock_guard lock(mutex_);
  return found_at_;
}

void BuiltinOpponent::set_waker(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

std::optional<EngineScore> BuiltinOpponent::draw_score(const chess::Board& board, chess::Color computer) {
  return builtin_score(board, computer);
}

std::optional<OpponentReply> BuiltinOpponent::poll() {
  std::lock_guard lock(mutex_);
  if (!ai_move) return std::nullopt;
  OpponentReply reply{*ai_move, {}};
  ai_move.reset();
  return reply;
}

void BuiltinOpponent::stop() {
  // The search looks at the flag every few thousand nodes: the join is short.
  stop_search_ = true;
  {
    std::lock_guard lock(mutex_);
    ++request_;
  }
  // Joined without the lock, since the worker needs it to finish. A move delivered before the
  // number went up is cleared below.
  if (worker_.joinable()) worker_.join();
  std::lock_guard lock(mutex_);
  ai_move.reset();
}

}  // namespace game
