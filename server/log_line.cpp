/*
 * Formats a moment as a UTC stamp and puts it before log text.
 */
#include "server/log_line.h"

#include <cstdio>
#include <ctime>

namespace server {

std::string utc_stamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto since = when.time_since_epoch();
  // Rounding down, not toward zero, keeps the time of day from going negative: 1 ms before the
  // epoch is day -1 at 23:59:59.999.
  const auto day_start = floor<days>(since);
  const year_month_day date{sys_days{duration_cast<days>(day_start)}};
  // Finer digits are cut, not rounded: 12.3459 s prints as 12.345.
  const hh_mm_ss clock{duration_cast<milliseconds>(since - day_start)};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()), unsigned(date.month()),
                unsigned(date.day()), int(clock.hours().count()), int(clock.minutes().count()),
                int(clock.seconds().count()), int(clock.subseconds().count()));
  return text;
}

std::string stamped(std::string_view text, std::chrono::system_clock::time_point when) {
  std::string line = utc_stamp(when);
  line += ' ';
  line.append(text);
  return line;
}

}  // namespace server
