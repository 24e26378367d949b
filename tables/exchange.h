// What a capture wins or loses once every piece bearing on its square has
// taken back in turn, cheapest first (material only, ordinary chess rules).
#pragma once

#include "chess/position.h"

namespace tables {

// Centipawns the side to move comes out with after the exchange that m
// starts (a dropped piece can only be lost); 0 for castling.
int exchange_value(const chess::Position& pos, chess::Move m);

}  // namespace tables
