// An engine program chosen by the player, as the computer side of an
// offline game, spoken to over UCI. The game's event thread starts it, asks
// for a move, polls for the answer and stops it; a reader thread of the
// engine's own reads everything the engine prints, and the two meet only
// under one mutex.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "chess/board.h"
#include "game/clock/game_clock.h"
#include "game/opponent/engine_failure.h"
#include "game/opponent/uci_dialogue.h"
#include "game/platform/engine_process.h"
#include "game/shell/state.h"

namespace game {

struct UciEngineOptions {
  std::chrono::milliseconds handshake_limit{10'000};  // from "uci" to "readyok", all told
  // With a move asked for: the longest wait for it, whether the engine keeps
  // silent or prints lines without end.
  std::chrono::milliseconds silence_limit{120'000};
  std::chrono::milliseconds quit_grace{500};  // after "quit", before the engine is killed
};

// The engine's answer to a request: a legal move of the board it was asked
// about, or why there is none.
struct EngineAnswer {
  std::optional<chess::Move> move;
  EngineFailure failure = EngineFailure::Stopped;  // when there is no move
  std::string why;                                 // what happened, for a log
};

class UciEngine;

struct EngineStart {
  std::unique_ptr<UciEngine> engine;  // nothing when the start failed
  EngineFailure failure = EngineFailure::CannotStart;
  std::string why;
  int pid = 0;  // the process that was started, if any (it has been ended again on failure)
};

class UciEngine {
 public:
  // Starts the record's program and prepares it for a game on `board`:
  // "uci", the options for the variant, Chess960 and skill, "ucinewgame",
  // "isready". Blocks until the engine is ready, or the handshake limit ends.
  static EngineStart start(const EngineRecord& record, const chess::Board& board, const UciEngineOptions& options = {});
  ~UciEngine();  // stops the engine
  UciEngine(const UciEngine&) = delete;
  UciEngine& operator=(const UciEngine&) = delete;

  // Asks for a move in `board` to the record's depth, or on the game's clock
  // (uci_go_line), and returns at once. An earlier request still unanswered
  // is called off; its answer is never taken for this one. On a clock the
  // engine may think for all its time and the silence limit besides.
  void request_move(const chess::Board& board, const clock::GameClock* clock = nullptr);
  // The same for analysis: a search of `movetime` ("go movetime N"), whose
  // last score last_score then gives.
  void request_analysis(const chess::Board& board, std::chrono::milliseconds movetime);
  // Nothing while the answer is awaited, or when no move was asked for; then,
  // once, the answer.
  std::optional<EngineAnswer> poll();
  // Says "quit", waits briefly, then kills the engine and whatever it
  // started, and joins the reader. Again, it does nothing.
  void stop();
  int pid() const;
  // The last exact score the engine printed while it searched for the
  // latest request, from `computer`'s point of view; nothing before any.
  std::optional<EngineScore> last_score(chess::Color computer);
  // Called on the reader thread when poll has something to give (the answer
  // came, or the output ended); never after stop.
  void set_answer_waker(std::function<void()> wake);

 private:
  using Clock = std::chrono::steady_clock;
  UciEngine(std::unique_ptr<EngineProcess> process, int depth, const UciEngineOptions& options);
  void read_output();
  // Whether `ready` holds (under the mutex) before the deadline; gives up at
  // once when the output ends.
  template <class Ready>
  bool wait_until(Clock::time_point deadline, Ready ready);
  bool send(const std::string& line);
  // Sends the position and `go`; the answer may take the silence limit and `extra` besides.
  void ask(const chess::Board& board, const std::string& go, Clock::duration extra);

  std::unique_ptr<EngineProcess> process_;
  const int depth_;
  const UciEngineOptions options_;

  // The event thread's own.
  chess::Board asked_;     // the board of the latest request
  bool awaiting_ = false;  // a request whose answer poll has not yet given
  Clock::time_point asked_at_;
  Clock::duration answer_limit_{};  // how long the answer may take: the silence limit, and the clock's time
  std::optional<std::string> write_failed_;

  // Shared with the reader thread.
  std::mutex mutex_;
  std::condition_variable changed_;
  OfferedOptions offered_;
  bool uciok_ = false, readyok_ = false, ended_ = false;
  std::uint64_t requests_ = 0, answers_ = 0;  // "go" sent, and bestmove lines read for them
  std::string last_answer_;
  std::optional<EngineScore> last_score_;
  Clock::time_point last_line_at_;
  std::function<void()> wake_;

  std::thread reader_;  // last: it starts once everything above exists
};

}  // namespace game
