// The transposition table: what earlier searches learnt about a position,
// found again by its key. One slot per index, replaced by deeper or newer work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "chess/types.h"

namespace tables {

enum class Bound : std::uint8_t { None, Upper, Lower, Exact };

struct TableEntry {
  std::uint64_t key = 0;
  std::uint16_t move = 0;
  std::int16_t score = 0;
  std::int8_t depth = 0;
  Bound bound = Bound::None;
  std::uint8_t age = 0;
};

class TranspositionTable {
 public:
  explicit TranspositionTable(std::size_t megabytes = 16) { resize(megabytes); }
  // At least one entry, however small the size asked for.
  void resize(std::size_t megabytes);
  void clear();
  // A new search: older entries give way first.
  void next_age() { ++age_; }

  // The entry for the key, or nothing.
  const TableEntry* probe(std::uint64_t key) const;
  // Keeps what a search found, unless the slot holds deeper work of this search.
  void store(std::uint64_t key, chess::Move move, int score, int depth, Bound bound);
  std::size_t entries() const { return slots_.size(); }

 private:
  // The key's place among the slots: the high half of a 64 by 64 bit product
  // spreads keys as evenly as a remainder would, without a division per probe.
  std::size_t index_of(std::uint64_t key) const { return std::size_t((unsigned __int128)key * slots_.size() >> 64); }
  std::vector<TableEntry> slots_;
  std::uint8_t age_ = 0;
};

// Mate scores are stored as distances from the node, not from the root.
int score_to_table(int score, int ply);
int score_from_table(int score, int ply);

}  // namespace tables
