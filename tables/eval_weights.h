// The weights of the evaluation's common terms, one set per variant. The
// same features do not count the same everywhere: with three checks to win
// or a hill to reach, room to move and pressure on the king weigh more than
// in ordinary chess.
#pragma once

#include "chess/types.h"

namespace tables {

struct EvalWeights {
  // Material on the board, pawn = 100 (crazyhouse: pieces in hand count their
  // own values, see crazyhouse_terms).
  int knight, bishop, rook, queen;
  // Per square a piece reaches that neither its own pieces hold nor enemy
  // pawns guard. Rooks and queens gain one more (rook two) in the ending.
  int knight_room, bishop_room, rook_room, queen_room;
  // Units a piece adds for each square around the enemy king it reaches.
  int minor_attack, rook_attack, queen_attack;
  // The attack counts units² × attack_scale / 96, up to attack_cap.
  int attack_scale, attack_cap;
  // Enemy pieces a pawn attacks; rooks or queens a minor piece attacks; a
  // queen a rook attacks; pieces and pawns attacked and not guarded at all.
  int pawn_threat, minor_threat, rook_threat, loose_piece, loose_pawn;
  // Per own pawn in front of the king (up to three), while pieces are about.
  int shield;
  int isolated_pawn, doubled_pawn, bishop_pair;
  // Rooks on files with no pawns, or with no pawn of their own (middlegame part).
  int open_file, half_open_file;
};

const EvalWeights& weights_for(chess::Variant variant);

}  // namespace tables
