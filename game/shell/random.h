// Random whole numbers for the game's draws (colours, Chess960 set-ups).
#pragma once

namespace game {

// A uniformly drawn number from lo to hi, both included.
int random_int(int lo, int hi);

}  // namespace game
