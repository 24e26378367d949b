// Any bytes as the minutes and the increment a player types (split at the
// first line break): the reader either refuses in words or gives a time
// control within its limits, which the same numbers typed plainly give again.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/clock/time_control.h"

using namespace game::clock;
using namespace std::chrono;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto split = bytes.find('\n');
  const std::string_view typed_minutes = bytes.substr(0, split);
  const std::string_view typed_increment = split == std::string_view::npos ? "" : bytes.substr(split + 1);
  const OtherTimeControl read = read_other_time_control(typed_minutes, typed_increment);
  if (read.control.has_value() == !read.refusal.empty()) std::abort();
  if (!read.control) return 0;
  const TimeControl& c = *read.control;
  if (c.initial < minutes(1) || c.initial > minutes(max_minutes)) std::abort();
  if (c.increment < seconds(0) || c.increment > seconds(max_increment_seconds)) std::abort();
  const auto again = read_other_time_control(std::to_string(duration_cast<minutes>(c.initial).count()),
                                             std::to_string(duration_cast<seconds>(c.increment).count()));
  if (again.control != c) std::abort();
  return 0;
}
