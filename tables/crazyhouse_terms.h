// Crazyhouse's part of the evaluation: pieces in hand, and the danger to a
// king from the pieces the other side can drop next to it.
#pragma once

#include "chess/position.h"

namespace tables {

// What crazyhouse's own terms weigh, and the weights of the plain room and
// king terms it uses in place of the piece play.
struct CrazyhouseWeights {
  // Per square a piece reaches that its own pieces do not hold.
  int knight_room, bishop_room, rook_room, queen_room;
  // Per enemy attack on a square next to the king, while pieces are about.
  int zone_attack;
  // A piece in hand, by type (pawn to queen).
  int hand_pawn, hand_knight, hand_bishop, hand_rook, hand_queen;
  // The danger to a king, in units: squares next to it the enemy attacks,
  // those of them we guard with no piece, and empty unguarded ones there
  // (each worth invite/100 of the enemy's hand, counted up to hand_cap).
  int zone_attacked, zone_unguarded, invite, hand_cap;
  // What a piece in the enemy's hand adds to that hand, and per safe square
  // from which it could be dropped with check.
  int hand_attack_pawn, hand_attack_knight, hand_attack_bishop, hand_attack_rook, hand_attack_queen;
  int drop_check_pawn, drop_check_knight, drop_check_bishop, drop_check_rook, drop_check_queen;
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
