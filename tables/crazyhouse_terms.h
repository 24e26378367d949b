// Crazyhouse's part of the evaluation: pieces in hand, and the danger to a
// king from the pieces the other side can drop next to it.
#pragma once

#include "chess/position.h"

namespace tables {

// From white's view.
int crazyhouse_terms(const chess::Position& pos);

// How much danger one side's king is in, in centipawns (0 or more).
int crazyhouse_king_danger(const chess::Position& pos, chess::Color c);

}  // namespace tables
