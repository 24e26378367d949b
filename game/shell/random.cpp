#include "game/shell/random.h"

#include <random>

namespace game {

int random_int(int lo, int hi) {
  thread_local std::mt19937 rng{std::random_device{}()};
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

}  // namespace game
