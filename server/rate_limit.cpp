#include "server/rate_limit.h"

#include <algorithm>

namespace server {

bool RateLimiter::attempt(const std::string& key, Clock::time_point now) {
  // Drop stale keys now and then, so the table stays small; the threshold
  // grows with the table, so a large pool of live keys is not rescanned on
  // every attempt.
  if (seen_.size() > prune_at_) {
    std::erase_if(seen_, [&](const auto& entry) { return entry.second.back() + window_ <= now; });
    prune_at_ = std::max<std::size_t>(4096, 2 * seen_.size());
  }
  auto& times = seen_[key];
  while (!times.empty() && times.front() + window_ <= now) times.pop_front();
  bool allowed = times.size() < limit_;
  times.push_back(now);
  // Keep no more than the limit needs, so a flood costs no memory.
  while (times.size() > limit_) times.pop_front();
  return allowed;
}

}  // namespace server
