#include "rate_limit.h"

namespace velkaro::server {

bool RateLimiter::attempt(const std::string& key, Clock::time_point now) {
  // Drop stale keys now and then, so the table stays small.
  if (seen_.size() > 4096) {
    std::erase_if(seen_, [&](const auto& entry) { return entry.second.back() + window_ <= now; });
  }
  auto& times = seen_[key];
  while (!times.empty() && times.front() + window_ <= now) times.pop_front();
  bool allowed = times.size() < limit_;
  times.push_back(now);
  // Keep no more than the limit needs, so a flood costs no memory.
  while (times.size() > limit_) times.pop_front();
  return allowed;
}

}  // namespace velkaro::server
