// The greeting sent again every so often while connected: the server counts
// it as activity, so a player thinking for an hour over a move keeps the game.
#pragma once

#include <chrono>

namespace game {

class Keepalive {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Keepalive(std::chrono::milliseconds every, Clock::time_point start = Clock::now())
      : every_(every), next_(start + every) {}
  // True once each period: a greeting is to go out now.
  bool due(Clock::time_point now);

 private:
  std::chrono::milliseconds every_;
  Clock::time_point next_;
};

// 30 seconds, or the whole seconds in VELKARO_KEEPALIVE_SECONDS (1 to 3600;
// tests shorten it).
std::chrono::milliseconds keepalive_interval();

}  // namespace game
