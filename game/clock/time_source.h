// Where the clocks read the time: the steady clock in the game, a clock the
// test moves by hand in the tests.
#pragma once

#include <chrono>

namespace game::clock {

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual std::chrono::steady_clock::time_point now() const = 0;
};

class SteadyTimeSource final : public TimeSource {
 public:
  std::chrono::steady_clock::time_point now() const override { return std::chrono::steady_clock::now(); }
};

// The one steady clock the game reads.
inline const SteadyTimeSource& steady_time() {
  static const SteadyTimeSource time;
  return time;
}

}  // namespace game::clock
