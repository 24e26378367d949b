// The library's one pseudo-random generator (xorshift64*): fixed seeds give
// the same magic numbers and hash keys on every run and every machine, and it
// runs at compile time, so tables built with it need no start-up order.
#pragma once

#include <cstdint>

namespace chess {

struct Xorshift64Star {
  std::uint64_t state;
  constexpr std::uint64_t next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 2685821657736338717ULL;
  }
  // Few bits set: good candidates for magic multipliers.
  constexpr std::uint64_t sparse() { return next() & next() & next(); }
};

}  // namespace chess
