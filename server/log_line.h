// Lines of the server's log.
#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace server {

// The moment in UTC as ISO 8601 to the millisecond: 2027-01-03T07:55:12.345Z.
std::string utc_stamp(std::chrono::system_clock::time_point when);

// The line as the log writes it: the stamp, a space, the text.
std::string stamped(std::string_view text, std::chrono::system_clock::time_point when);

}  // namespace server
