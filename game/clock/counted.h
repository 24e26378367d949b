// "1 minute", "3 seconds": a number with its word, singular for one.
#pragma once

#include <string>

namespace game::clock {

inline std::string counted(long long n, const char* one, const char* many) {
  std::string text = std::to_string(n);
  text += ' ';
  text += n == 1 ? one : many;
  return text;
}

}  // namespace game::clock
