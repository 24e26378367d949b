// Legal move generation for every variant.
#pragma once

#include <algorithm>
#include <cstdint>

#include "chess/position.h"

namespace chess {

class MoveList {
 public:
  // Crazyhouse can offer several hundred drops besides the board moves.
  static constexpr int CAPACITY = 1024;
  void push(Move m) { moves_[size_++] = m; }
  int size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Move operator[](int i) const { return moves_[i]; }
  const Move* begin() const { return moves_; }
  const Move* end() const { return moves_ + size_; }
  bool contains(Move m) const { return std::find(begin(), end(), m) != end(); }
  void truncate(int n) { size_ = n; }
  Move* data() { return moves_; }

 private:
  Move moves_[CAPACITY];
  int size_ = 0;
};

// Appends the legal moves of the side to move, always in the same order for
// the same position. A position whose game has ended by a variant rule
// (a king on the hill, three checks, an exploded king, a finished race) has none.
void generate_legal_moves(const Position& pos, MoveList& list);
int count_legal_moves(const Position& pos);
bool is_legal(const Position& pos, Move m);

// The game has ended by the variant's own rule before the side to move moves.
// Returns the outcome, or an outcome with reason None.
Outcome variant_end(const Position& pos);

std::uint64_t perft(const Position& pos, int depth);

}  // namespace chess
