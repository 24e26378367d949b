/*
 * Passes speech from the calling threads to one worker thread, which makes the calls on the
 * channel. Callers leave texts, settings and listing requests under mutex_ and signal wake_; run()
 * takes one piece of work at a time and releases the mutex during the channel call, so a slow
 * server does not block the queue. Once the thread runs, the link's state (connected_, wanted_,
 * next_try_, retry_wait_) is the worker's alone and needs no lock. A failed call marks the link as
 * down, and connect() opens it again.
 */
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
  // Must come before stopping_ is set, since run() then leaves without taking what is still
  // queued.
  wait_until_idle(timing_.drain_limit);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // Waits for a channel call under way to end, as the thread uses the members destroyed next.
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

void SpeechWorker::set_settings(const SpeechSettings& settings) {
  {
    std::lock_guard lock(mutex_);
    // Only the latest settings are kept: two changes made before the worker wakes are applied
    // once, as the second.
    settings_ = settings;
    settings_changed_ = true;
  }
  wake_.notify_one();
}

VoiceListing SpeechWorker::list_voices(std::chrono::milliseconds limit) {
  // Shared with the worker, which may still write the result after this caller has given up
  // waiting.
  auto request = std::make_shared<Listing>();
  std::unique_lock lock(mutex_);
  listings_.push_back(request);
  wake_.notify_one();
  if (!listed_.wait_for(lock, limit, [&] { return request->done; }))
    return {false, {}, "The speech server did not list its voices in time."};
  return std::move(request->result);
}

bool SpeechWorker::wait_until_idle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // Work leaves its queue before it is carried out, so empty queues alone do not mean idle; busy_
  // covers that gap.
  return idle_.wait_for(lock, limit, [&] { return !has_work() && !busy_; });
}

bool SpeechWorker::has_work() const { return !queue_.empty() || settings_changed_ || !listings_.empty(); }

void SpeechWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || has_work(); });
    if (stopping_) break;
    busy_ = true;
    // Settings first, so the text that follows a change (the sample) has them;
    // then listings, whose caller is waiting.
    if (settings_changed_) {
      // Cleared before the lock is released, so a change made during the call sets it again and
      // gets its own turn.
      settings_changed_ = false;
      const SpeechSettings settings = settings_;
      lock.unlock();
      use_settings(settings);
      lock.lock();
    } else if (!listings_.empty()) {
      const std::shared_ptr<Listing> request = std::move(listings_.front());
      listings_.pop_front();
      lock.unlock();
      VoiceListing result = list();
      lock.lock();
      request->result = std::move(result);
      request->done = true;
      listed_.notify_all();
    } else {
      Text item = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      speak_one(item);
      lock.lock();
    }
    busy_ = false;
    if (!has_work()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

void SpeechWorker::use_settings(const SpeechSettings& settings) {
  wanted_ = settings;
  // Without a link, the next connection applies them.
  if (connected_ && !channel_->apply(settings, timing_.call_limit).empty()) connected_ = false;
}

VoiceListing SpeechWorker::list() {
  VoiceListing listing;
  std::string why;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!connected_ && !connect(&why)) break;
    listing = {};
    why = channel_->list_voices(listing, timing_.call_limit);
    if (why.empty()) return listing;
    // As for a text: the server may have been restarted, so one new link.
    connected_ = false;
    next_try_ = {};
  }
  // The reason is still empty when connect() refused because the retry pause was running.
  return {false, {}, why.empty() ? "The speech server cannot be reached." : why};
}

void SpeechWorker::speak_one(const Text& item) {
  if (!connected_ && !connect()) return;
  std::string why = channel_->say(item.text, item.interrupt, timing_.call_limit);
  if (why.empty()) return;
  // The server may have been restarted since the last text: one new link,
  // and the text goes again.
  connected_ = false;
  // Ends any retry pause, so that connect() tries at once.
  next_try_ = {};
  if (!connect()) return;
  why = channel_->say(item.text, item.interrupt, timing_.call_limit);
  if (why.empty()) return;
  connected_ = false;
  // The link opened but the text failed twice. That connect() reset the wait, so the pause is
  // first_retry.
  next_try_ = std::chrono::steady_clock::now() + retry_wait_;
  drop(why);
}

bool SpeechWorker::connect(std::string* failure) {
  const auto now = std::chrono::steady_clock::now();
  // During the pause texts fail at once, so that a full queue does not spend open_limit on each
  // one.
  if (now < next_try_) {
    drop({});
    return false;
  }
  std::string why = channel_->open(timing_.open_limit);
  // A new link has the service's defaults: only other settings need sending.
  if (why.empty() && wanted_ != SpeechSettings{}) why = channel_->apply(wanted_, timing_.call_limit);
  if (why.empty()) {
    connected_ = true;
    retry_wait_ = timing_.first_retry;
    return true;
  }
  // The clock is read again because opening may have used up to open_limit, by default longer than
  // the first pause.
  next_try_ = std::chrono::steady_clock::now() + retry_wait_;
  // With the defaults the pauses run 1000, 2000, 4000, 8000 and then stay at 8000 ms.
  retry_wait_ = std::min(retry_wait_ * 2, timing_.longest_retry);
  if (failure) *failure = why;
  drop(why);
  return false;
}

void SpeechWorker::drop(const std::string& why) {
  // An empty reason does not use up the single notice.
  if (told_unavailable_ || why.empty()) return;
  told_unavailable_ = true;
  if (unavailable_) unavailable_(why);
}

}  // namespace game
