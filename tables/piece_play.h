// How the pieces of each side stand and what they threaten: room to move
// where no enemy pawn guards, rooks on open files, enemy pieces attacked by
// lesser ones or left unguarded, and the weight of an attack on the enemy
// king.
#pragma once

#include "chess/position.h"

namespace tables {

// Centipawns for both sides, from white's view. `endgame` (0 to 256) fades
// what matters less as the pieces come off. Without `king_attack`, the
// weight of the attack on each king is left out.
int piece_play(const chess::Position& pos, int endgame, bool king_attack = true);

}  // namespace tables
