// Bitboard helpers and precomputed attack tables (magic bitboards for sliders).
#pragma once

#include <bit>

#include "chess/types.h"

namespace chess {

constexpr Bitboard FILE_A_BB = 0x0101010101010101ULL;
constexpr Bitboard FILE_H_BB = FILE_A_BB << 7;
constexpr Bitboard RANK_1_BB = 0xFFULL;
constexpr Bitboard RANK_8_BB = RANK_1_BB << 56;
constexpr Bitboard rank_bb(int r) { return RANK_1_BB << (8 * r); }
constexpr Bitboard file_bb(int f) { return FILE_A_BB << f; }
// The squares d4, e4, d5 and e5, since files and ranks count from 0.
constexpr Bitboard CENTER_BB = (FILE_A_BB << 3 | FILE_A_BB << 4) & (rank_bb(3) | rank_bb(4));
constexpr Bitboard DARK_SQUARES_BB = 0xAA55AA55AA55AA55ULL;

inline int popcount(Bitboard b) { return std::popcount(b); }
// An empty board gives 64, which is no square, so test for bits first.
inline Square lsb(Bitboard b) { return std::countr_zero(b); }
inline Square pop_lsb(Bitboard& b) {
  Square s = lsb(b);
  // Subtracting 1 flips the lowest set bit and the zeros below it, so the AND clears just that
  // bit: 1100 becomes 1000.
  b &= b - 1;
  return s;
}
constexpr bool more_than_one(Bitboard b) { return b & (b - 1); }

// Moves all bits by D squares. Steps that change file first drop the edge file they would cross,
// or a bit would wrap: a2 is bit 8, and 8 + 7 = 15 is h2. Bits leaving the first or last rank fall
// off the word. Any other D gives an empty board.
template <int D>
constexpr Bitboard shift(Bitboard b) {
  if constexpr (D == 8) return b << 8;
  if constexpr (D == -8) return b >> 8;
  if constexpr (D == 1) return (b & ~FILE_H_BB) << 1;
  if constexpr (D == -1) return (b & ~FILE_A_BB) >> 1;
  if constexpr (D == 9) return (b & ~FILE_H_BB) << 9;
  if constexpr (D == 7) return (b & ~FILE_A_BB) << 7;
  if constexpr (D == -7) return (b & ~FILE_H_BB) >> 7;
  if constexpr (D == -9) return (b & ~FILE_A_BB) >> 9;
  return 0;
}

// Takes a whole set of pawns at once; a square attacked by two of them is still one bit. A white
// pawn on e4 (28) gives d5 (35) and f5 (37).
constexpr Bitboard pawn_attacks_bb(Color c, Bitboard pawns) {
  return c == WHITE ? shift<7>(pawns) | shift<9>(pawns) : shift<-7>(pawns) | shift<-9>(pawns);
}

namespace tables {
// Lookup data for one slider on one square. attacks points at that square's slice of the shared
// table, and shift is 64 minus the number of mask bits, so an index stays within the slice.
struct Magic {
  Bitboard mask;
  Bitboard magic;
  const Bitboard* attacks;
  unsigned shift;
  // Pieces outside the mask are dropped first, so callers pass the full occupancy. The product
  // gathers the relevant bits at the top, and the shift brings them down.
  unsigned index(Bitboard occupied) const { return unsigned(((occupied & mask) * magic) >> shift); }
};
// These tables are zero, attacks pointers included, until init_bitboards has run, so slider
// lookups must come after it.
extern Magic rook_magics[64];
extern Magic bishop_magics[64];
extern Bitboard pawn_attacks[2][64];
extern Bitboard knight_attacks[64];
extern Bitboard king_attacks[64];
extern Bitboard between[64][64];  // squares strictly between two aligned squares, plus the second
extern Bitboard line[64][64];     // the whole line through two aligned squares, else 0
}  // namespace tables

// Builds the tables once; safe to call many times and from any thread.
void init_bitboards();

// The result includes the first piece met in each direction, of either colour. Whether s itself is
// occupied makes no difference, as the mask leaves it out.
inline Bitboard rook_attacks(Square s, Bitboard occupied) {
  const auto& m = tables::rook_magics[s];
  return m.attacks[m.index(occupied)];
}
inline Bitboard bishop_attacks(Square s, Bitboard occupied) {
  const auto& m = tables::bishop_magics[s];
  return m.attacks[m.index(occupied)];
}
inline Bitboard queen_attacks(Square s, Bitboard occupied) {
  return rook_attacks(s, occupied) | bishop_attacks(s, occupied);
}
inline Bitboard knight_attacks(Square s) { return tables::knight_attacks[s]; }
inline Bitboard king_attacks(Square s) { return tables::king_attacks[s]; }
inline Bitboard pawn_attacks(Color c, Square s) { return tables::pawn_attacks[c][s]; }
// Pawns fall to the default and give 0, because their attacks depend on colour; use pawn_attacks
// for them.
inline Bitboard attacks_of(PieceType t, Square s, Bitboard occupied) {
  switch (t) {
    case KNIGHT:
      return knight_attacks(s);
    case BISHOP:
      return bishop_attacks(s, occupied);
    case ROOK:
      return rook_attacks(s, occupied);
    case QUEEN:
      return queen_attacks(s, occupied);
    case KING:
      return king_attacks(s);
    default:
      return 0;
  }
}
// Squares between a and b (exclusive of a, inclusive of b); just b when not aligned.
inline Bitboard between_bb(Square a, Square b) { return tables::between[a][b]; }
inline Bitboard line_bb(Square a, Square b) { return tables::line[a][b]; }
// c may lie anywhere on the line, beyond a or b too. When a and b share no line, or are the same
// square, the mask is 0 and the answer is false.
inline bool aligned(Square a, Square b, Square c) { return line_bb(a, b) & square_bb(c); }

}  // namespace chess
