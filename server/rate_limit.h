// Counting attempts in a sliding window.
#pragma once
#include <chrono>
#include <deque>
#include <string>
#include <unordered_map>

namespace server {

using Clock = std::chrono::steady_clock;

// Allows at most `limit` attempts per key within any `window`.
class RateLimiter {
 public:
  RateLimiter(std::size_t limit, Clock::duration window) : limit_(limit), window_(window) {}
  // Records an attempt and says whether it is allowed. Refused attempts count too.
  bool attempt(const std::string& key, Clock::time_point now);
  void forget(const std::string& key) { seen_.erase(key); }
  std::size_t keys() const { return seen_.size(); }

 private:
  std::size_t limit_;
  Clock::duration window_;
  std::size_t prune_at_ = 4096;
  std::unordered_map<std::string, std::deque<Clock::time_point>> seen_;
};

}  // namespace server
