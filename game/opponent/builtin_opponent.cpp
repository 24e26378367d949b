#include "game/opponent/builtin_opponent.h"

#include "tables/tables.h"

namespace game {

BuiltinOpponent::BuiltinOpponent(int setting, const chess::polyglot::Book* book) : setting_(setting), book_(book) {}

BuiltinOpponent::~BuiltinOpponent() { stop(); }

void BuiltinOpponent::request_move(const chess::Board& board) {
  stop();
  stop_search_ = false;
  worker_ = std::thread(&BuiltinOpponent::internalai, this, board);
}

void BuiltinOpponent::internalai(chess::Board board) {
  const chess::Move move = ::tables::best_move(board, chess::Move(), setting_, book_, &stop_search_);
  std::lock_guard lock(mutex_);
  ai_move = move;  // a search cut short is cleared by stop() once joined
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
  if (worker_.joinable()) worker_.join();
  std::lock_guard lock(mutex_);
  ai_move.reset();
}

}  // namespace game
