#include "game/online/keepalive.h"

#include <cstdlib>
#include <string_view>

namespace game {

bool Keepalive::due(Clock::time_point now) {
  if (now < next_) return false;
  // A window held up for several periods sends one greeting, not a burst.
  next_ = now + every_;
  return true;
}

std::chrono::milliseconds keepalive_interval() {
  constexpr std::chrono::seconds usual{30};
  const char* setting = std::getenv("VELKARO_KEEPALIVE_SECONDS");
  if (setting == nullptr) return usual;
  long seconds = 0;
  for (char c : std::string_view(setting)) {
    if (c < '0' || c > '9' || seconds > 3600) return usual;
    seconds = seconds * 10 + (c - '0');
  }
  if (seconds < 1 || seconds > 3600) return usual;
  return std::chrono::seconds(seconds);
}

}  // namespace game
