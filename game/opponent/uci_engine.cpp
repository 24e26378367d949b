/*
 * Runs one UCI engine for the game. Starting it launches the program and the reader thread, then
 * goes through the handshake, and a request records the board and sends the position and a "go".
 * The reader counts each awaited "bestmove" against the requests made, and poll reads the latest
 * answer against the recorded board once the two counts meet. What both threads touch is guarded
 * by mutex_, while the recorded board and the awaiting flag belong to the caller's thread.
 * Stopping ends the process before it joins the reader.
 */
#include "game/opponent/uci_engine.h"

#include <algorithm>

#include "chess/text.h"
#include "game/clock/search_clock.h"

namespace game {

UciEngine::UciEngine(std::unique_ptr<EngineProcess> process, int depth, const UciEngineOptions& options)
    : process_(std::move(process)),
      depth_(std::max(depth, 1)),
      options_(options),
      last_line_at_(Clock::now()),
      reader_([this] { read_output(); }) {}

UciEngine::~UciEngine() { stop(); }

EngineStart UciEngine::start(const EngineRecord& record, const chess::Board& board, const UciEngineOptions& options) {
  std::string why;
  auto process = EngineProcess::start(record.path, &why);
  if (!process) return {nullptr, EngineFailure::CannotStart, why, 0};
  // Taken now because the process is moved away below, and a failed start still reports it.
  const int pid = process->pid();
  std::unique_ptr<UciEngine> engine;
  try {
    engine.reset(new UciEngine(std::move(process), record.depth, options));
  } catch (const std::exception& e) {  // no thread to read it with: the process has been ended
    return {nullptr, EngineFailure::CannotStart, e.what(), pid};
  }
  // Must run without mutex_ held, since stop locks it; no_answer has let go of it by the time its
  // text is passed in here.
  auto fail = [&](EngineFailure failure, const std::string& why) {
    engine->stop();
    return EngineStart{nullptr, failure, why, pid};
  };
  auto no_answer = [&](const std::string& awaited) {
    std::lock_guard lock(engine->mutex_);
    return engine->ended_ ? "the engine's output ended before " + awaited
                          : "no " + awaited + " within the handshake limit";
  };

  // One deadline serves both waits: with a limit of 10 s, a "uciok" after 4 s leaves 6 s for
  // "readyok".
  const auto deadline = Clock::now() + options.handshake_limit;
  if (!engine->send("uci")) return fail(EngineFailure::Stopped, "the engine does not read its input");
  if (!engine->wait_until(deadline, [&] { return engine->uciok_; }))
    return fail(EngineFailure::Stopped, no_answer("uciok"));
  OfferedOptions offered;
  {
    std::lock_guard lock(engine->mutex_);
    offered = engine->offered_;
  }
  auto lines = setoption_lines(offered, uci_game_for_board(board), record.skill);
  if (!lines) return fail(EngineFailure::CannotPlayVariant, "the engine offers no way to play this variant");
  lines->push_back("ucinewgame");
  // Last, so that "readyok" tells that the engine has taken in the options before it.
  lines->push_back("isready");
  for (const std::string& line : *lines)
    if (!engine->send(line)) return fail(EngineFailure::Stopped, "the engine does not read its input");
  if (!engine->wait_until(deadline, [&] { return engine->readyok_; }))
    return fail(EngineFailure::Stopped, no_answer("readyok"));
  return {std::move(engine), EngineFailure::Stopped, "", pid};
}

template <class Ready>
bool UciEngine::wait_until(Clock::time_point deadline, Ready ready) {
  std::unique_lock lock(mutex_);
  changed_.wait_until(lock, deadline, [&] { return ready() || ended_; });
  // Asked again after the wait, so a reply that came just before the output ended still counts.
  return ready();
}

bool UciEngine::send(const std::string& line) { return process_ && process_->write_line(line); }

void UciEngine::read_output() {
  // The wait for a line happens outside the lock, so a quiet engine never holds up the other
  // thread.
  while (auto line = process_->read_line()) {
    std::lock_guard lock(mutex_);
    last_line_at_ = Clock::now();
    if (!uciok_) {
      uciok_ = read_uci_reply_line(*line, offered_);
    } else if (chess::split_words(*line) == std::vector<std::string_view>{"readyok"}) {
      readyok_ = true;
    } else if (is_bestmove_line(*line) && answers_ < requests_) {
      // Engines answer every "go" once and in order, so the n-th answer is
      // the one to the n-th request; one nobody asked for is passed over.
      ++answers_;
      last_answer_ = *line;
      // With two requests open, the first answer makes the count 1 of 2 and wakes nobody; the
      // second does. The waker runs with mutex_ held, so it must not call poll or anything else
      // that locks it.
      if (answers_ == requests_ && wake_) wake_();
    } else if (auto score = read_info_score(*line); score && answers_ + 1 == requests_) {
      last_score_ = score;  // a score of the latest search (an earlier one called off is still answering)
    }
    changed_.notify_all();
  }
  std::lock_guard lock(mutex_);
  ended_ = true;
  changed_.notify_all();
  if (wake_) wake_();
}

// A waker set after the answer has come is not called for that answer.
void UciEngine::set_answer_waker(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

void UciEngine::request_move(const chess::Board& board, const clock::GameClock* clock) {
  // With 60 s left on the clock and a silence limit of 120 s, the answer may take 180 s.
  if (clock) return ask(board, clock::uci_go_line(*clock), clock->remaining(board.side_to_move()));
  ask(board, "go depth " + std::to_string(depth_), Clock::duration::zero());
}

void UciEngine::request_analysis(const chess::Board& board, std::chrono::milliseconds movetime) {
  ask(board, "go movetime " + std::to_string(std::max<std::int64_t>(movetime.count(), 1)), movetime);
}

void UciEngine::ask(const chess::Board& board, const std::string& go, Clock::duration extra) {
  asked_ = board;
  awaiting_ = true;
  asked_at_ = Clock::now();
  answer_limit_ = options_.silence_limit + extra;
  bool earlier_unanswered = false;
  {
    // Counted before anything is sent: the reader passes over a "bestmove" with no request open,
    // so a quick answer would otherwise be lost.
    std::lock_guard lock(mutex_);
    earlier_unanswered = answers_ < requests_;
    ++requests_;
    last_score_.reset();
  }
  // "stop" makes the engine answer the earlier search now; that answer is counted but not handed
  // out. A failed write is kept for poll to report.
  if (earlier_unanswered && !send("stop")) write_failed_ = "the engine does not read its input";
  if (!send(position_command(board)) || !send(go)) write_failed_ = "the engine does not read its input";
}

std::optional<EngineScore> UciEngine::last_score(chess::Color computer) {
  std::optional<EngineScore> score;
  {
    std::lock_guard lock(mutex_);
    score = last_score_;
  }
  // The engine scores the board it was asked about for its side to move.
  if (score && asked_.side_to_move() != computer) return score->for_other_side();
  return score;
}

std::optional<EngineAnswer> UciEngine::poll() {
  if (!awaiting_) return std::nullopt;
  auto failed = [&](EngineFailure failure, std::string why) {
    awaiting_ = false;
    return EngineAnswer{std::nullopt, failure, std::move(why)};
  };
  if (write_failed_) return failed(EngineFailure::Stopped, *write_failed_);
  std::string answer;
  {
    std::lock_guard lock(mutex_);
    // Looked at before ended_, so an answer printed just before the engine exited is still given.
    if (answers_ < requests_) {
      if (ended_) return failed(EngineFailure::Stopped, "the engine's output ended");
      // Lines without end are no answer either: an engine that keeps
      // printing but gives no move is given up as one silent so long.
      const auto now = Clock::now();
      if (now - asked_at_ > answer_limit_)
        return failed(EngineFailure::Stopped, now - last_line_at_ > options_.silence_limit
                                                  ? "the engine went silent"
                                                  : "the engine printed lines but gave no move");
      return std::nullopt;
    }
    answer = last_answer_;
  }
  BestMove best = read_bestmove(answer, asked_);
  switch (best.kind) {
    case BestMove::Kind::Move:
      awaiting_ = false;
      return EngineAnswer{best.move, EngineFailure::Stopped, answer};
    case BestMove::Kind::NoMove:
      return failed(EngineFailure::Stopped, "the engine found no move: " + answer);
    case BestMove::Kind::Illegal:
      break;
  }
  return failed(EngineFailure::IllegalMove, "the engine answered " + answer + " in " + asked_.fen());
}

void UciEngine::stop() {
  {
    // Cleared under the lock the reader holds while it calls the waker, so no call can follow. The
    // lock is released before the join, as the reader needs it to finish.
    std::lock_guard lock(mutex_);
    wake_ = nullptr;
  }
  if (!process_) return;
  if (process_->running()) {
    process_->write_line("quit");
    process_->close_input();
    process_->wait_for_exit(options_.quit_grace);
  }
  // Comes before the join: the reader may be waiting for a line, and only the end of the output
  // lets it go.
  process_->terminate();  // whatever is left, the programs it started included
  if (reader_.joinable()) reader_.join();
  // Only after the join, because the reader uses process_ until it returns.
  process_.reset();
  awaiting_ = false;
  write_failed_ = "the engine was stopped";
}

int UciEngine::pid() const { return process_ ? process_->pid() : 0; }

}  // namespace game
