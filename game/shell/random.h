// Random whole numbers for the game's draws (colours, Chess960 set-ups).
#pragma once

#include <functional>

namespace game {

// A uniformly drawn number from lo to hi, both included.
int random_int(int lo, int hi);

// Makes random_int ask `source` (given lo and hi) instead, so that a test can
// know what was drawn; an empty function brings the real generator back.
// Event thread only.
void set_random_source(std::function<int(int lo, int hi)> source);

}  // namespace game
