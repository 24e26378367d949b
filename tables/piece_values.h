// Material values and piece-square bonuses, in centipawns, shared by the
// evaluation and the move ordering.
#pragma once

#include <array>
#include <cstdint>

#include "chess/types.h"

namespace tables {

// Asked for at every node, so kept in the header to be inlined.
namespace detail {
constexpr std::array<int, chess::PIECE_TYPE_NB> VALUES = {0, 100, 320, 330, 500, 900, 0};

// A square's bonus for a piece, in parts that do not depend on how far the
// game has gone: worked out once, since every evaluation asks for every piece.
struct SquareParts {
  std::int16_t fixed = 0;    // all pieces but the king; a pawn's part that never changes
  std::int16_t advance = 0;  // a pawn's steps from its second rank
  std::int16_t shelter = 0;  // the king while pieces are about
  std::int16_t active = 0;   // the king once they are gone
};
using SquareTable = std::array<std::array<std::array<SquareParts, 64>, 2>, chess::PIECE_TYPE_NB>;
extern const SquareTable square_table;
}  // namespace detail

// Value of a piece type in ordinary chess; kings count nothing here.
inline int piece_value(chess::PieceType t) { return detail::VALUES[t]; }

// Positional bonus for a piece of type t standing on s, seen from its own
// side (the board is mirrored for black). `endgame` runs from 0 (all pieces
// on) to 256 (bare kings and pawns) and blends the king's two tables.
inline int square_bonus(chess::PieceType t, chess::Color c, chess::Square s, int endgame) {
  const detail::SquareParts& p = detail::square_table[t][c][s];
  if (t == chess::PAWN) return p.fixed + p.advance * (4 + 6 * endgame / 256);
  if (t == chess::KING) return (p.shelter * (256 - endgame) + p.active * endgame) / 256;
  return p.fixed;
}

}  // namespace tables
