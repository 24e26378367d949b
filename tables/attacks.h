// The squares a side attacks, as the evaluation's variant terms need them.
#pragma once

#include "chess/position.h"

namespace tables {

// Every square a piece of that side attacks, its king included.
chess::Bitboard attacked_by(const chess::Position& pos, chess::Color c);

// The same without the king: squares the king alone guards are not held
// against a piece that lands there with support.
chess::Bitboard attacked_by_pieces(const chess::Position& pos, chess::Color c);

}  // namespace tables
