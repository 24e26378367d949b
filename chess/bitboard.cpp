/*
 * Precomputes the lookup tables behind the inline attack functions of the header: fixed attack
 * sets for pawns, knights and kings, slider attacks indexed by occupancy, and the between and line
 * masks for pairs of squares. init_all does the work, with slide walking the rays and init_magics
 * packing one square's slider attacks after another into a shared array. It is reached through
 * init_bitboards, which a static initializer at the end calls at load.
 */
#include "chess/bitboard.h"
#include "chess/magic_numbers.h"
#include "chess/xorshift.h"

#include <mutex>
#include <vector>

namespace chess {
namespace tables {
Magic rook_magics[64];
Magic bishop_magics[64];
Bitboard pawn_attacks[2][64];
Bitboard knight_attacks[64];
Bitboard king_attacks[64];
Bitboard between[64][64];
Bitboard line[64][64];
}  // namespace tables

namespace {

// Exactly the sum over the squares of 2^popcount(mask); for rooks 4 * 4096 + 24 * 2048 + 36 * 1024
// = 102400. A wider mask would overrun it.
Bitboard rook_table[0x19000];
Bitboard bishop_table[0x1480];

// Attacks of a slider found by walking each ray; only used to fill the tables.
Bitboard slide(Square s, Bitboard occupied, const int (*dirs)[2]) {
  Bitboard result = 0;
  for (int d = 0; d < 4; ++d) {
    int f = file_of(s) + dirs[d][0], r = rank_of(s) + dirs[d][1];
    while (f >= 0 && f < 8 && r >= 0 && r < 8) {
      Square t = make_square(f, r);
      result |= square_bb(t);
      // The blocker is added before the ray stops, whatever its colour, so callers must remove
      // their own pieces.
      if (occupied & square_bb(t)) break;
      f += dirs[d][0];
      r += dirs[d][1];
    }
  }
  return result;
}
const int ROOK_DIRS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
const int BISHOP_DIRS[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Fills the attack tables from the known multipliers. Should one not fit (the
// masks or the table layout changed), another is found by trial: the seed is
// fixed, so the tables are the same on every run.
void init_magics(tables::Magic* magics, Bitboard* table, const int (*dirs)[2], const Bitboard* known) {
  Xorshift64Star rng{0x9E3779B97F4A7C15ULL};
  std::vector<Bitboard> occupancy(4096), reference(4096);
  std::vector<int> epoch(4096, 0);
  int attempt = 0;
  Bitboard* next_slot = table;
  for (Square s = 0; s < 64; ++s) {
    // A piece on the last square of a ray cannot shorten it, so leaving edges out halves the table
    // per square. The slider's own rank and file are kept: a rook on a1 needs a2-a7 and b1-g1, 12
    // bits.
    Bitboard edges =
        ((RANK_1_BB | RANK_8_BB) & ~rank_bb(rank_of(s))) | ((FILE_A_BB | FILE_H_BB) & ~file_bb(file_of(s)));
    tables::Magic& m = magics[s];
    m.mask = slide(s, 0, dirs) & ~edges;
    m.shift = 64 - popcount(m.mask);
    m.attacks = next_slot;
    int size = 0;
    Bitboard b = 0;
    do {  // every subset of the mask
      occupancy[size] = b;
      reference[size] = slide(s, b, dirs);
      ++size;
      // Steps through the subsets in ascending order and wraps to 0 after the full mask: for mask
      // 101 in binary, b runs 000, 001, 100, 101.
      b = (b - m.mask) & m.mask;
    } while (b);
    m.magic = known[s];
    for (int i = 0, tries = 0; i < size; ++tries) {
      if (tries > 0)
        for (m.magic = 0; popcount((m.magic * m.mask) >> 56) < 6;) m.magic = rng.sparse();
      // A new attempt number makes all older epoch marks stale, so the slots need no clearing
      // between tries or squares.
      ++attempt;
      for (i = 0; i < size; ++i) {
        unsigned idx = m.index(occupancy[i]);
        if (epoch[idx] < attempt) {
          epoch[idx] = attempt;
          next_slot[idx] = reference[i];
        } else if (next_slot[idx] != reference[i]) {
          break;
        }
      }
    }
    next_slot += size;
  }
}

void init_all() {
  using namespace tables;
  for (Square s = 0; s < 64; ++s) {
    Bitboard b = square_bb(s);
    // The tables:: prefix is needed, since chess also has functions called pawn_attacks,
    // king_attacks and knight_attacks.
    tables::pawn_attacks[WHITE][s] = pawn_attacks_bb(WHITE, b);
    tables::pawn_attacks[BLACK][s] = pawn_attacks_bb(BLACK, b);
    tables::king_attacks[s] = shift<8>(b) | shift<-8>(b) | shift<1>(b) | shift<-1>(b) | shift<9>(b) | shift<7>(b) |
                              shift<-7>(b) | shift<-9>(b);
    Bitboard n = 0;
    const int jumps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    for (auto& j : jumps) {
      int f = file_of(s) + j[0], r = rank_of(s) + j[1];
      if (f >= 0 && f < 8 && r >= 0 && r < 8) n |= square_bb(make_square(f, r));
    }
    tables::knight_attacks[s] = n;
  }
  init_magics(rook_magics, rook_table, ROOK_DIRS, ROOK_MAGIC_NUMBERS);
  init_magics(bishop_magics, bishop_table, BISHOP_DIRS, BISHOP_MAGIC_NUMBERS);
  for (Square a = 0; a < 64; ++a) {
    for (Square b = 0; b < 64; ++b) {
      between[a][b] = square_bb(b);
      line[a][b] = 0;
      if (a == b) continue;
      for (PieceType t : {BISHOP, ROOK}) {
        Bitboard from_a = t == BISHOP ? slide(a, 0, BISHOP_DIRS) : slide(a, 0, ROOK_DIRS);
        if (!(from_a & square_bb(b))) continue;
        Bitboard from_b = t == BISHOP ? slide(b, 0, BISHOP_DIRS) : slide(b, 0, ROOK_DIRS);
        line[a][b] = (from_a & from_b) | square_bb(a) | square_bb(b);
        const int(*dirs)[2] = t == BISHOP ? BISHOP_DIRS : ROOK_DIRS;
        // With each square blocking the other's ray, only the squares between survive: a1 and d4
        // give b2 and c3, then d4 is added.
        between[a][b] = (slide(a, square_bb(b), dirs) & slide(b, square_bb(a), dirs)) | square_bb(b);
      }
    }
  }
}

std::once_flag init_flag;
const bool initialized_at_load = (init_bitboards(), true);

}  // namespace

void init_bitboards() { std::call_once(init_flag, init_all); }

}  // namespace chess
