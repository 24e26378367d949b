/*
 * Ranks a node's moves so that those likeliest to cut the search off come first. Cutoffs by quiet
 * moves feed the killer, counter and history tables, and fill reads the killers and history back
 * when it gives each move a score. The scores lie in separate bands, so a move's class outranks
 * its rank within the class. After fill, next hands the moves out until it returns the null move.
 */
#include "tables/move_order.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "chess/movegen.h"
#include "tables/exchange.h"
#include "tables/piece_values.h"

namespace tables {

using namespace chess;

void MoveHistory::clear() {
  for (auto& k : killers_) k = {};
  for (auto& row : counters_) row = {};
  for (auto& side : history_)
    for (auto& row : side) row.fill(0);
}

// The pull-back grows with the score: at 8192 a bonus of 4096 adds 4096 - 2048 = 2048, and at the
// limit of 16384 it adds nothing.
void MoveHistory::adjust(Color c, Move m, int bonus) {
  std::int32_t& h = history_[c][origin_index(m)][m.to()];
  h += bonus - h * std::abs(bonus) / HISTORY_LIMIT;
}

void MoveHistory::record_cutoff(const Position& pos, Move m, int ply, int depth, const Move* failed, int failed_count) {
  // A move already first is not shifted down, or both slots would hold it and the other killer
  // would be lost.
  if (ply <= MAX_PLY && killers_[ply][0] != m) {
    killers_[ply][1] = killers_[ply][0];
    killers_[ply][0] = m;
  }
  // Depth 4 gives 256; from depth 16 on the bonus stays at 4096.
  const int bonus = std::min(depth * depth * 16, HISTORY_LIMIT / 4);
  const Color us = pos.side_to_move();
  adjust(us, m, bonus);
  // The search lists the cutoff move among the failed ones too; without the test its bonus would
  // be cancelled.
  for (int i = 0; i < failed_count; ++i)
    if (failed[i] != m) adjust(us, failed[i], -bonus);
}

// The previous move has already been played in pos, so its piece is found on the target square.
Move MoveHistory::counter(const Position& pos, Move previous) const {
  if (previous.is_null()) return Move::null();
  return counters_[pos.piece_at(previous.to())][previous.to()];
}

void MoveHistory::record_counter(const Position& pos, Move previous, Move m) {
  if (!previous.is_null()) counters_[pos.piece_at(previous.to())][previous.to()] = m;
}

int MoveHistory::killer_rank(Move m, int ply) const {
  if (ply > MAX_PLY) return 0;
  return killers_[ply][0] == m ? 2 : killers_[ply][1] == m ? 1 : 0;
}

int capture_order(const Position& pos, Move m) {
  // En passant lands on an empty square, so the victim must be named.
  const PieceType victim = m.kind() == EN_PASSANT ? PAWN : type_of(pos.piece_at(m.to()));
  const PieceType attacker = type_of(pos.piece_at(m.from()));
  // Tenfold values keep even knight and bishop 100 apart, more than the attacker term can bridge.
  return piece_value(victim) * 10 + (KING - attacker);
}

namespace {
constexpr int TABLE_MOVE = 1 << 28;
constexpr int CAPTURE = 1 << 26;
constexpr int KILLER = 1 << 24;
constexpr int QUIET_CHECK = KILLER - 1;  // where checks come first: after the killers
constexpr int LOSING_CAPTURE = 1 << 22;  // after those, before quiet moves by history
}  // namespace

void OrderedMoves::fill(const Position& pos, const SearchPolicy& policy, const MoveList& list, Move table_move,
                        const MoveHistory& history, int ply, Move counter) {
  size_ = taken_ = 0;
  const bool ordinary = policy.ordinary_exchanges;
  const bool checks = policy.checks_first;
  for (Move m : list) {
    int score;
    if (m == table_move)
      score = TABLE_MOVE;
    else if (pos.is_capture(m))
      score = (ordinary && exchange_value(pos, m) < 0 ? LOSING_CAPTURE : CAPTURE) + capture_order(pos, m);
    else if (m.promotion_type() == QUEEN)
      score = CAPTURE;
    else if (int k = history.killer_rank(m, ply))
      score = KILLER + k;
    else if (m == counter)
      score = KILLER;
    else if (checks && checks_directly(pos, m))
      score = QUIET_CHECK;
    else
      score = history.history(pos.side_to_move(), m);
    moves_[size_] = m;
    scores_[size_] = score;
    ++size_;
  }
}

Move OrderedMoves::next() {
  if (taken_ >= size_) return Move::null();
  // Most nodes cut off among the first few moves; one that did not will
  // likely try them all, and picking each best in turn would cost the square
  // of their number.
  if (taken_ == SELECTED_ONE_BY_ONE) sort_rest();
  if (taken_ >= SELECTED_ONE_BY_ONE) return moves_[taken_++];
  int best = taken_;
  for (int i = taken_ + 1; i < size_; ++i)
    if (scores_[i] > scores_[best]) best = i;
  std::swap(moves_[best], moves_[taken_]);
  std::swap(scores_[best], scores_[taken_]);
  return moves_[taken_++];
}

void OrderedMoves::sort_rest() {
  // One key per move: the score, then the place in the list (earlier first,
  // as the generator gave them), then the move itself.
  sort_keys_.clear();
  // Flipping the sign bit makes negative history scores sort below positive ones as unsigned
  // numbers.
  for (int i = taken_; i < size_; ++i)
    sort_keys_.push_back(std::uint64_t(std::uint32_t(scores_[i]) ^ 0x80000000u) << 32 |
                         std::uint64_t(0xFFFF - i) << 16 | moves_[i].raw());
  std::sort(sort_keys_.begin(), sort_keys_.end(), std::greater<>());
  for (int i = taken_; i < size_; ++i) {
    const std::uint64_t key = sort_keys_[std::size_t(i - taken_)];
    scores_[i] = int(std::uint32_t(key >> 32) ^ 0x80000000u);
    moves_[i] = Move(std::uint16_t(key & 0xFFFF));
  }
}

}  // namespace tables
