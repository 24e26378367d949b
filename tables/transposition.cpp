/*
 * Different positions can share a slot, so each entry carries its full key and a probe for another
 * position finds nothing.
 */
#include "tables/transposition.h"

#include <algorithm>

#include "tables/evaluate.h"

namespace tables {

void TranspositionTable::resize(std::size_t megabytes) {
  std::size_t count = std::max<std::size_t>(1, megabytes * 1024 * 1024 / sizeof(TableEntry));
  slots_.assign(count, TableEntry{});
}

void TranspositionTable::clear() { std::fill(slots_.begin(), slots_.end(), TableEntry{}); }

const TableEntry* TranspositionTable::probe(std::uint64_t key) const {
  const TableEntry& e = slots_[index_of(key)];
  // An empty slot has key 0 too, so the bound tells it from a real entry.
  return e.bound != Bound::None && e.key == key ? &e : nullptr;
}

void TranspositionTable::store(std::uint64_t key, chess::Move move, int score, int depth, Bound bound) {
  TableEntry& e = slots_[index_of(key)];
  // Keep deeper work of this search about another position.
  if (e.key != key && e.age == age_ && e.depth > depth && e.bound != Bound::None) return;
  // Keep the old best move when this visit found none.
  if (move.is_null() && e.key == key) move = chess::Move(e.move);
  e = TableEntry{key, move.raw(), std::int16_t(score), std::int8_t(std::clamp(depth, -100, 100)), bound, age_};
}

// One position can be reached at different plies, so the ply is taken out here and the reader's
// own put back: a win of W - 8 at ply 5 is stored as W - 3 and read at ply 2 as W - 5.
int score_to_table(int score, int ply) {
  if (score > SCORE_WIN_BOUND) return score + ply;
  if (score < -SCORE_WIN_BOUND) return score - ply;
  return score;
}

int score_from_table(int score, int ply) {
  if (score > SCORE_WIN_BOUND) return score - ply;
  if (score < -SCORE_WIN_BOUND) return score + ply;
  return score;
}

}  // namespace tables
