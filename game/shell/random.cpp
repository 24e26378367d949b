/*
 * Draws from a Mersenne Twister kept per thread and seeded on that thread's first draw, unless a
 * replacement function is set to answer instead.
 */
#include "game/shell/random.h"

#include <random>

namespace game {

namespace {
std::function<int(int, int)> replacement;
}  // namespace

int random_int(int lo, int hi) {
  if (replacement) return replacement(lo, hi);
  thread_local std::mt19937 rng{std::random_device{}()};
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

void set_random_source(std::function<int(int, int)> source) { replacement = std::move(source); }

}  // namespace game
