// Makes a blocking store's calls on worker threads and hands each answer back
// to the Asio loop, so that a slow round trip holds up no connection. Every
// call in flight keeps the loop running until its answer has been handled.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "server/exchange.h"

namespace server {

class OffLoopExchange final : public Exchange {
 public:
  OffLoopExchange(asio::io_context& loop, BlockingStore& store, std::size_t threads);
  // Makes the calls still queued, then joins the workers.
  ~OffLoopExchange() override;

  void create(const std::string& key, const std::string& value, std::function<void(Written)> done) override;
  void get(const std::string& key, std::function<void(Found)> done) override;
  void update(const std::string& key, const std::string& value, std::uint64_t revision,
              std::function<void(Written)> done) override;
  void erase(const std::string& key, std::uint64_t revision, std::function<void(Put)> done) override;
  void list(std::function<void(Listing)> done) override;
  void publish(const std::string& node, const std::string& note) override { store_.publish(node, note); }

 private:
  struct Job {
    std::function<void()> call;
    asio::executor_work_guard<asio::io_context::executor_type> guard;
  };
  // Runs `call` on a worker and `done` with its result on the loop.
  template <class Result>
  void ask(std::function<Result()> call, std::function<void(Result)> done) {
    submit([this, call = std::move(call), done = std::move(done)] {
      asio::post(loop_, [done, result = call()]() mutable { done(std::move(result)); });
    });
  }
  void submit(std::function<void()> call);
  void work();

  asio::io_context& loop_;
  BlockingStore& store_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace server
