// The computer's side of an offline game: the built-in search or an external
// engine, asked for a move on the event thread and polled for the answer, so
// the window never waits for it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "chess/board.h"
#include "game/clock/game_clock.h"
#include "game/opponent/uci_dialogue.h"

namespace game {

// What came back for a move request: the move, or what went wrong in words
// the player hears ("The engine stopped working.").
struct OpponentReply {
  chess::Move move;
  std::string failure;
  bool failed() const { return !failure.empty(); }
};

class Opponent {
 public:
  virtual ~Opponent() = default;
  // Asks for a move in this position; returns at once. A request still
  // running is dropped: its answer never comes. With the game's clock, the
  // computer plays on it (it is read now: the computer's clock runs).
  virtual void request_move(const chess::Board& board, const clock::GameClock* clock = nullptr) = 0;
  // The answer to the latest request, once; nothing while it is being thought about.
  virtual std::optional<OpponentReply> poll() = 0;
  // Ends any thinking and releases what the opponent holds (threads,
  // processes); nothing comes from poll afterwards, and the waker is not
  // called again.
  virtual void stop() = 0;
  // Called, on the opponent's own thread, as soon as poll has an answer, so
  // the window need not wait for its next tick. It must only hand the news
  // on (post an event); poll stays the one way to take the answer.
  virtual void set_waker(std::function<void()> wake) = 0;
  // How the computer, playing `computer`, sees the board, for its answer to
  // an offer of a draw; nothing when it has no score to give.
  virtual std::optional<EngineScore> draw_score(const chess::Board& board, chess::Color computer) = 0;
};

}  // namespace game
