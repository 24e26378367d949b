// A clock for tests that moves only when the test moves it.
#pragma once

#include <chrono>

#include "game/clock/time_source.h"

class FakeTime final : public game::clock::TimeSource {
 public:
  std::chrono::steady_clock::time_point now() const override { return now_; }
  void advance(std::chrono::milliseconds by) { now_ += by; }

 private:
  std::chrono::steady_clock::time_point now_{std::chrono::hours(1000)};
};
