// The built-in opponent's levels, 1 (someone who has just learnt the moves)
// to 8 (full strength), about 200 rating points apart. A weaker level is a
// weaker player rather than a strong one that blunders now and then: it
// looks fewer plies ahead, follows exchanges less far, and does not see the
// long moves of bishops, rooks and queens (diagonals first), so it walks
// into a distant attack and overlooks a far-away capture. Its moves are the
// same for the same seed (its node budget, not the clock, ends its search).
#pragma once

#include <cstdint>

#include "tables/search.h"

namespace tables {

constexpr int LEVEL_COUNT = 8;

struct Level {
  // The estimate on Stockfish's UCI_Elo scale, from matches (bench/TUNING.md).
  int rating;
  int depth;            // plies looked ahead in full at most
  std::uint64_t nodes;  // positions looked at per move at most (0: as many as the time allows)
  Sight sight;
  // Moves scoring within this many centipawns of the best count as equal,
  // one of them drawn by the seed (only when the search ends within its
  // budget): variety among equals, never a move known to be worse.
  int margin;
};

// Level 1 to LEVEL_COUNT (others are clamped).
const Level& level(int number);

// The search limits of a level: at most a second a move, as the game's
// settings; level LEVEL_COUNT is limits_for_setting(2), full strength.
SearchLimits limits_for_level(int number);

// The level whose rating is nearest to `elo` (the weaker one at a tie).
int level_for_elo(int elo);

}  // namespace tables
