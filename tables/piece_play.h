// How the pieces of each side stand and what they threaten: room to move
// where no enemy pawn guards, rooks on open files, enemy pieces attacked by
// lesser ones or left unguarded, and the weight of an attack on the enemy
// king.
#pragma once

#include "chess/position.h"

namespace tables {

// How the attack on a king counts.
enum class KingAttack {
  None,    // left out
  Massed,  // only several pieces with the queen among them, less as pieces come off
  Any,     // any piece that reaches the king, in every phase (each check counts toward the win)
};

// Centipawns for both sides, from white's view. `endgame` (0 to 256) fades
// what matters less as the pieces come off.
int piece_play(const chess::Position& pos, int endgame, KingAttack king_attack);

}  // namespace tables
