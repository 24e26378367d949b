/*
 * Runs one engine search per position and returns its score and move as a PositionVerdict, tied to
 * the position by its key. The built-in searcher works directly on the calling thread. An outside
 * UCI engine is asked and then polled, with the calling thread asleep between polls until the
 * engine's waker or a short timeout rouses it. best_search_for tries the installed engines in
 * order and falls back on the built-in search.
 */
#include "game/analysis/position_search.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "game/opponent/uci_engine.h"
#include "tables/search.h"
#include "tables/tables.h"

namespace game {

namespace {

EngineScore engine_score(int score) {
  return tables::is_mate_score(score) ? EngineScore{EngineScore::Kind::Mate, tables::moves_to_mate(score)}
                                      : EngineScore{EngineScore::Kind::Centipawns, score};
}

class BuiltinSearch : public PositionSearch {
 public:
  std::optional<PositionVerdict> search(const chess::Board& board, std::chrono::milliseconds budget,
                                        const std::atomic<bool>& stop) override {
    tables::SearchLimits limits;
    // A budget of 0 or less becomes 1 ms, so the searcher is given a positive limit.
    limits.movetime_ms = std::max<std::int64_t>(budget.count(), 1);
    limits.stop = &stop;
    const tables::SearchReport report = searcher_->run(board.position(), limits, tables::history_keys(board));
    // The stop flag is read again after the run, because a search cut short may still report a
    // move, which must not be stored as a full verdict.
    if (stop || report.best.is_null()) return std::nullopt;
    return PositionVerdict{board.position().key(), engine_score(report.score), report.best};
  }
  std::string name() const override { return "the built-in search"; }

 private:
  // Its table is kept from one position to the next: neighbours share most lines.
  std::unique_ptr<tables::Searcher> searcher_ = std::make_unique<tables::Searcher>(16);
};

class UciSearch : public PositionSearch {
 public:
  UciSearch(std::unique_ptr<UciEngine> engine, std::string name) : engine_(std::move(engine)), name_(std::move(name)) {
    // The waker captures this and uses the mutex and the condition variable, so both must outlive
    // its last call.
    engine_->set_answer_waker([this] {
      std::lock_guard lock(mutex_);
      woken_ = true;
      changed_.notify_all();
    });
  }
  // Members are destroyed in reverse order, engine_ last, after the mutex and condition variable
  // its waker uses; hence the explicit stop while they still exist.
  ~UciSearch() override { engine_->stop(); }

  std::optional<PositionVerdict> search(const chess::Board& board, std::chrono::milliseconds budget,
                                        const std::atomic<bool>& stop) override {
    engine_->request_analysis(board, budget);
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        // A short wait at a time, so that a stop is seen soon.
        changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return woken_; });
        // Cleared before the poll: an answer arriving after the poll sets it again, and the next
        // wait returns at once.
        woken_ = false;
      }
      if (stop) return std::nullopt;
      const std::optional<EngineAnswer> answer = engine_->poll();
      // A timeout or an early wake brings no answer, so the wait starts over.
      if (!answer) continue;
      const std::optional<EngineScore> score = engine_->last_score(board.side_to_move());
      if (!answer->move || !score) return std::nullopt;
      return PositionVerdict{board.position().key(), *score, *answer->move};
    }
  }
  std::string name() const override { return name_; }

 private:
  std::unique_ptr<UciEngine> engine_;
  std::string name_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool woken_ = false;
};

}  // namespace

std::unique_ptr<PositionSearch> builtin_search() { return std::make_unique<BuiltinSearch>(); }

std::vector<EngineRecord> analysis_engines_for(const chess::Board& board, const std::vector<EngineRecord>& installed) {
  std::vector<const char*> names{"Fairy-Stockfish"};
  // Put in front, since the order of the names is the order in which best_search_for tries them.
  if (board.variant() == chess::Variant::Standard) names.insert(names.begin(), "Stockfish");
  std::vector<EngineRecord> out;
  for (const char* name : names) {
    auto found =
        std::find_if(installed.begin(), installed.end(), [&](const EngineRecord& e) { return e.name == name; });
    if (found != installed.end()) out.push_back(*found);
  }
  return out;
}

std::unique_ptr<PositionSearch> best_search_for(const chess::Board& board, const std::vector<EngineRecord>& installed) {
  // A copy of the record, so that the changed skill stays out of the list.
  for (EngineRecord record : analysis_engines_for(board, installed)) {
    record.skill = "not set";  // full strength
    EngineStart started = UciEngine::start(record, board);
    if (started.engine) return std::make_unique<UciSearch>(std::move(started.engine), record.name);
  }
  return builtin_search();
}

}  // namespace game
