#include "tables/eval_weights.h"

#include "tables/piece_values.h"

namespace tables {

namespace {

using chess::KNIGHT, chess::BISHOP, chess::ROOK, chess::QUEEN;
using detail::VALUES;

constexpr EvalWeights STANDARD = {
    .knight = VALUES[KNIGHT],
    .bishop = VALUES[BISHOP],
    .rook = VALUES[ROOK],
    .queen = VALUES[QUEEN],
    .knight_room = 4,
    .bishop_room = 5,
    .rook_room = 2,
    .queen_room = 1,
    .minor_attack = 2,
    .rook_attack = 3,
    .queen_attack = 5,
    .attack_scale = 32,
    .attack_cap = 500,
    .pawn_threat = 45,
    .minor_threat = 30,
    .rook_threat = 30,
    .loose_piece = 30,
    .loose_pawn = 10,
    .shield = 12,
    .isolated_pawn = 12,
    .doubled_pawn = 15,
    .bishop_pair = 30,
    .open_file = 25,
    .half_open_file = 12,
};

// The sets below were fitted to positions from played games of their
// variant: the weights that let the evaluation (after the captures settle)
// best foretell the win chances a far deeper search gives each position.
// Where a weight came out below zero the feature works against its side
// there: a king kept behind its pawns is far from the hill.

constexpr EvalWeights THREE_CHECK = {
    .knight = 320,
    .bishop = 218,
    .rook = 445,
    .queen = 1089,
    .knight_room = 28,
    .bishop_room = 40,
    .rook_room = 24,
    .queen_room = 20,
    .minor_attack = 9,
    .rook_attack = 8,
    .queen_attack = 5,
    .attack_scale = 63,
    .attack_cap = 1056,
    .pawn_threat = -26,
    .minor_threat = 35,
    .rook_threat = 305,
    .loose_piece = -11,
    .loose_pawn = 3,
    .shield = 36,
    .isolated_pawn = -1,
    .doubled_pawn = 53,
    .bishop_pair = 12,
    .open_file = 134,
    .half_open_file = 103,
};

constexpr EvalWeights KING_OF_THE_HILL = {
    .knight = 286,
    .bishop = 268,
    .rook = 312,
    .queen = 990,
    .knight_room = 33,
    .bishop_room = 31,
    .rook_room = 23,
    .queen_room = 18,
    .minor_attack = 12,
    .rook_attack = 13,
    .queen_attack = 6,
    .attack_scale = 23,
    .attack_cap = 329,
    .pawn_threat = 53,
    .minor_threat = -10,
    .rook_threat = 105,
    .loose_piece = 27,
    .loose_pawn = -4,
    .shield = -33,
    .isolated_pawn = 6,
    .doubled_pawn = 36,
    .bishop_pair = 44,
    .open_file = 119,
    .half_open_file = 62,
};

// Crazyhouse, fitted in the same way together with its own terms (see
// crazyhouse_terms), then taken only halfway from the hand-set weights it
// had toward the fitted ones (bench/TUNING.md says why). A piece on the board
// is worth less by itself and more by the squares it reaches than in chess;
// isolated pawns weigh more and, the fit found, a second pawn on a file
// counts for its side rather than against it.
constexpr EvalWeights CRAZYHOUSE = [] {
  EvalWeights w = STANDARD;
  w.knight = 235, w.bishop = 172, w.rook = 280, w.queen = 539;
  w.isolated_pawn = 79, w.doubled_pawn = -61, w.bishop_pair = 28;
  return w;
}();

}  // namespace

const EvalWeights& weights_for(chess::Variant variant) {
  switch (variant) {
    case chess::Variant::Crazyhouse:
      return CRAZYHOUSE;
    case chess::Variant::ThreeCheck:
      return THREE_CHECK;
    case chess::Variant::KingOfTheHill:
      return KING_OF_THE_HILL;
    default:
      return STANDARD;
  }
}

}  // namespace tables
