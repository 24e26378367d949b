/*
 * Queues store calls for worker threads and posts their results to the Asio loop, where the `done`
 * callbacks run. The queue and the stop flag are shared under one mutex. Calls start in the order
 * queued, but with several workers their answers may arrive in another order, and the store must
 * bear calls from several threads at once.
 */
#include "server/off_loop_exchange.h"

namespace server {

OffLoopExchange::OffLoopExchange(asio::io_context& loop, BlockingStore& store, std::size_t threads)
    : loop_(loop), store_(store) {
  for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

OffLoopExchange::~OffLoopExchange() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, or a worker between its check and its wait could miss the wake-up and
    // never be joined.
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

void OffLoopExchange::submit(std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{std::move(call), asio::make_work_guard(loop_)});
  }
  wake_.notify_one();
}

void OffLoopExchange::work() {
  for (;;) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to do
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Unlocked before the store call, so that a slow one does not keep others from queueing or
    // taking jobs.
    lock.unlock();
    job.call();
  }  // the guard goes only after the answer is queued on the loop
}

void OffLoopExchange::create(const std::string& key, const std::string& value, std::function<void(Written)> done) {
  // The arguments are captured by value, since the caller's strings may be gone when a worker runs
  // this.
  ask<Written>([this, key, value] { return store_.create(key, value); }, std::move(done));
}

void OffLoopExchange::get(const std::string& key, std::function<void(Found)> done) {
  ask<Found>([this, key] { return store_.get(key); }, std::move(done));
}

void OffLoopExchange::update(const std::string& key, const std::string& value, std::uint64_t revision,
                             std::function<void(Written)> done) {
  ask<Written>([this, key, value, revision] { return store_.update(key, value, revision); }, std::move(done));
}

void OffLoopExchange::erase(const std::string& key, std::uint64_t revision, std::function<void(Put)> done) {
  ask<Put>([this, key, revision] { return store_.erase(key, revision); }, std::move(done));
}

void OffLoopExchange::list(std::function<void(Listing)> done) {
  ask<Listing>([this] { return store_.list(); }, std::move(done));
}

}  // namespace server
