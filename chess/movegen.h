// Legal move generation for every variant.
#pragma once

#include <algorithm>
#include <cstdint>

#include "chess/position.h"

namespace chess {

class MoveList {
 public:
  // Enough for any placement of pieces, however unlikely: per target square at
  // most 8 sliders, 8 knights, a king, 4 pawn moves times 5 promotions, 5 drops.
  static constexpr int CAPACITY = 64 * (8 + 8 + 1 + 4 * 5 + 5);

  class iterator {
   public:
    explicit iterator(const std::uint16_t* p) : p_(p) {}
    Move operator*() const { return Move(*p_); }
    iterator& operator++() {
      ++p_;
      return *this;
    }
    bool operator!=(const iterator& o) const { return p_ != o.p_; }

   private:
    const std::uint16_t* p_;
  };

  void push(Move m) { moves_[size_++] = m.raw(); }
  void clear() { size_ = 0; }
  int size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Move operator[](int i) const { return Move(moves_[i]); }
  iterator begin() const { return iterator(moves_); }
  iterator end() const { return iterator(moves_ + size_); }
  bool contains(Move m) const { return std::find(moves_, moves_ + size_, m.raw()) != moves_ + size_; }

 private:
  std::uint16_t moves_[CAPACITY];  // left uninitialised: only the first size_ are ever read
  int size_ = 0;
};

// Appends the legal moves of the side to move, always in the same order for
// the same position. A position whose game has ended by a variant rule
// (a king on the hill, three checks, an exploded king, a finished race) has none.
void generate_legal_moves(const Position& pos, MoveList& list);
// The same without the drops: the moves of the pieces on the board. (A search
// looking only at captures has no use for a full pocket's many drops.)
void generate_legal_board_moves(const Position& pos, MoveList& list);

// Which of the moves of the pieces on the board a search past its horizon
// looks at, besides the captures and the promotions to a queen.
struct ForcingMoves {
  Bitboard king_goal = 0;                         // a king's step onto these squares
  bool direct_checks = false;                     // a move whose piece attacks the enemy king from where it lands
  bool (*also)(const Position&, Move) = nullptr;  // any other move this accepts
};
// Appends those moves, in the order generate_legal_board_moves gives them, and
// returns whether the side to move has any legal move on the board at all.
bool generate_forcing_board_moves(const Position& pos, const ForcingMoves& which, MoveList& list);
// Whether the moved, promoted or dropped piece attacks the enemy king from
// where it lands (a check by discovery is not looked for): cheap enough to ask
// of every drop. Castling never counts.
bool checks_directly(const Position& pos, Move m);
int count_legal_moves(const Position& pos);
bool is_legal(const Position& pos, Move m);

// The game has ended by the variant's own rule before the side to move moves.
// Returns the outcome, or an outcome with reason None.
Outcome variant_end(const Position& pos);

std::uint64_t perft(const Position& pos, int depth);

}  // namespace chess
