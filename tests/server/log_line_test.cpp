/*
 * Pins the text form of a log time: UTC in ISO style with three digits of milliseconds, and that
 * same stamp plus one space in front of a message.
 */
#include "server/log_line.h"

#include <gtest/gtest.h>

using namespace server;
using namespace std::chrono;

TEST(LogLine, UtcStampToTheMillisecond) {
  struct Case {
    sys_days day;
    milliseconds into;
    const char* stamp;
  };
  // The last row is the final millisecond of a leap day, where rounding up would change the date.
  const Case cases[] = {
      {sys_days{1970y / 1 / 1}, 0ms, "1970-01-01T00:00:00.000Z"},
      {sys_days{2027y / 1 / 3}, hours(7) + minutes(55) + seconds(12) + 345ms, "2027-01-03T07:55:12.345Z"},
      {sys_days{2028y / 2 / 29}, hours(23) + minutes(59) + seconds(59) + 999ms, "2028-02-29T23:59:59.999Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utc_stamp(c.day + c.into), c.stamp);
    // Microseconds are cut, not rounded up into the next second.
    EXPECT_EQ(utc_stamp(c.day + c.into + 999us), c.stamp);
  }
  EXPECT_EQ(stamped("connection 1 accepted", sys_days{2027y / 1 / 3}),
            "2027-01-03T00:00:00.000Z connection 1 accepted");
}
