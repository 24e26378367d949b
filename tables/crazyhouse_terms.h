// Crazyhouse's part of the evaluation: pieces in hand, and the danger to a
// king from the pieces the other side can drop next to it.
#pragma once

#include <array>

#include "chess/position.h"

namespace tables {

// A weight for each type of piece, indexed by type (pawn to queen; kings 0).
using ByPieceType = std::array<int, chess::PIECE_TYPE_NB>;

// What crazyhouse's own terms weigh, and the weights of the plain room and
// king terms it uses in place of the piece play.
struct CrazyhouseWeights {
  // Per square a knight, bishop, rook or queen reaches that its own pieces
  // do not hold.
  ByPieceType room;
  // Per enemy attack on a square next to the king, while pieces are about.
  int zone_attack;
  // A piece in hand.
  ByPieceType hand;
  // The danger to a king, in units: squares next to it the enemy attacks,
  // those of them we guard with no piece, and empty unguarded ones there
  // (each worth invite/100 of the enemy's hand, counted up to hand_cap).
  int zone_attacked, zone_unguarded, invite, hand_cap;
  // What a piece in the enemy's hand adds to that hand, and per safe square
  // from which it could be dropped with check.
  ByPieceType hand_attack, drop_check;
  // The danger counts units² × danger_scale / 64 centipawns, up to danger_cap.
  int danger_scale, danger_cap;
  // What having the move is worth.
  int tempo;
};

const CrazyhouseWeights& crazyhouse_weights();

// From white's view.
int crazyhouse_terms(const chess::Position& pos);

// How much danger one side's king is in, in centipawns (0 or more).
int crazyhouse_king_danger(const chess::Position& pos, chess::Color c);

}  // namespace tables
