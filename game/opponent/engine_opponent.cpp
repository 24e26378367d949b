/*
 * Lets a UCI engine program serve as an Opponent. start_engine_opponent starts the engine and
 * wraps it; from then on requests, stopping and the waker pass straight to the UciEngine, which
 * the wrapper alone owns. Only poll translates, turning the engine's answer into a move or a
 * sentence for the player.
 */
#include "game/opponent/engine_opponent.h"

#include "game/board/announcements.h"
#include "game/opponent/uci_engine.h"

namespace game {

namespace {

class EngineOpponent : public Opponent {
 public:
  explicit EngineOpponent(std::unique_ptr<UciEngine> engine) : engine_(std::move(engine)) {}
  void request_move(const chess::Board& board, const clock::GameClock* clock = nullptr) override {
    engine_->request_move(board, clock);
  }
  std::optional<OpponentReply> poll() override {
    const std::optional<EngineAnswer> answer = engine_->poll();
    if (!answer) return std::nullopt;
    // The empty text matters: OpponentReply::failed() looks only at whether the failure text is
    // empty, so a move must come without one.
    if (answer->move) return OpponentReply{*answer->move, {}};
    return OpponentReply{chess::Move(), failure_sentence(answer->failure)};
  }
  void stop() override { engine_->stop(); }
  void set_waker(std::function<void()> wake) override { engine_->set_answer_waker(std::move(wake)); }
  // The score the engine printed in its latest search.
  std::optional<EngineScore> draw_score(const chess::Board&, chess::Color computer) override {
    return engine_->last_score(computer);
  }

 private:
  std::unique_ptr<UciEngine> engine_;
};

}  // namespace

std::unique_ptr<Opponent> start_engine_opponent(const EngineRecord& record, const chess::Board& board,
                                                std::string* why) {
  EngineStart started = UciEngine::start(record, board);
  if (started.engine) return std::make_unique<EngineOpponent>(std::move(started.engine));
  // A caller that does not need the reason may pass a null pointer.
  if (why) *why = failure_sentence(started.failure);
  return nullptr;
}

}  // namespace game
