#include "game/shell/speech_worker.h"

#include <algorithm>
#include <utility>

namespace game {

SpeechWorker::SpeechWorker(std::unique_ptr<SpeechChannel> channel,
                           std::function<void(const std::string& why)> unavailable, SpeechTiming timing)
    : channel_(std::move(channel)),
      unavailable_(std::move(unavailable)),
      timing_(timing),
      retry_wait_(timing.first_retry),
      thread_(&SpeechWorker::run, this) {}

SpeechWorker::~SpeechWorker() {
  wait_until_idle(timing_.drain_limit);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void SpeechWorker::say(const std::string& text, bool interrupt) {
  {
    std::lock_guard lock(mutex_);
    if (interrupt) queue_.clear();
    if (queue_.size() >= timing_.queue_limit) {
      // The interruption the oldest text carried still holds for the next.
      const bool interrupted = queue_.front().interrupt;
      queue_.pop_front();
      if (!queue_.empty()) queue_.front().interrupt |= interrupted;
    }
    queue_.push_back({text, interrupt});
  }
  wake_.notify_one();
}

bool SpeechWorker::wait_until_idle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, limit, [&] { return queue_.empty() && !busy_; });
}

void SpeechWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    Text item = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    speak_one(item);
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

void SpeechWorker::speak_one(const Text& item) {
  if (!connected_ && !connect()) return;
  std::string why = channel_->say(item.text, item.interrupt, timing_.call_limit);
  if (why.empty()) return;
  // The server may have been restarted since the last text: one new link,
  // and the text goes again.
  connected_ = false;
  next_try_ = {};
  if (!connect()) return;
  why = channel_->say(item.text, item.interrupt, timing_.call_limit);
  if (why.empty()) return;
  connected_ = false;
  next_try_ = std::chrono::steady_clock::now() + retry_wait_;
  drop(why);
}

bool SpeechWorker::connect() {
  const auto now = std::chrono::steady_clock::now();
  if (now < next_try_) {
    drop({});
    return false;
  }
  const std::string why = channel_->open(timing_.open_limit);
  if (why.empty()) {
    connected_ = true;
    retry_wait_ = timing_.first_retry;
    return true;
  }
  next_try_ = std::chrono::steady_clock::now() + retry_wait_;
  retry_wait_ = std::min(retry_wait_ * 2, timing_.longest_retry);
  drop(why);
  return false;
}

void SpeechWorker::drop(const std::string& why) {
  if (told_unavailable_ || why.empty()) return;
  told_unavailable_ = true;
  if (unavailable_) unavailable_(why);
}

}  // namespace game
