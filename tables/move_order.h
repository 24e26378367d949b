// The order in which a node tries its moves: the table's move, then captures
// by most valuable victim and least valuable attacker, then the killers of
// this ply, then the move that last refuted the opponent's move, then (where
// the policy says so: in crazyhouse a check, most often by a drop, is where
// an attack on the king starts and how one is met) the other moves that give
// check, then captures that lose the exchange, then quiet moves by how often
// they refuted before.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chess/movegen.h"
#include "chess/position.h"
#include "tables/search_policy.h"

namespace tables {

constexpr int MAX_PLY = 128;

class MoveHistory {
 public:
  void clear();
  // A quiet move that cut the search off at this ply; the quiet moves tried
  // before it, which did not, lose some of their standing.
  void record_cutoff(const chess::Position& pos, chess::Move m, int ply, int depth, const chess::Move* failed = nullptr,
                     int failed_count = 0);
  bool is_killer(chess::Move m, int ply) const { return killers_[ply][0] == m || killers_[ply][1] == m; }
  int killer_rank(chess::Move m, int ply) const;  // 2 first killer, 1 second, 0 none
  int history(chess::Color c, chess::Move m) const { return history_[c][origin_index(m)][m.to()]; }
  // The quiet move that last refuted `previous`, the opponent's move that led
  // to pos (null when none is known, or after a pass).
  chess::Move counter(const chess::Position& pos, chess::Move previous) const;
  void record_counter(const chess::Position& pos, chess::Move previous, chess::Move m);

 private:
  // Drops have no origin; each dropped piece type gets an origin of its own.
  static int origin_index(chess::Move m) { return m.is_drop() ? 64 + m.drop_type() : m.from(); }
  // Moves the score toward +-HISTORY_LIMIT by the bonus, less the nearer it
  // already is, so that old lessons fade and no score overflows.
  void adjust(chess::Color c, chess::Move m, int bonus);
  static constexpr int HISTORY_LIMIT = 1 << 14;
  std::array<std::array<chess::Move, 2>, MAX_PLY + 1> killers_{};
  std::array<std::array<std::array<std::int32_t, 64>, 64 + 7>, 2> history_{};
  // By the piece that made the previous move and the square it went to.
  std::array<std::array<chess::Move, 64>, 16> counters_{};
};

// How promising a capture is: victim first, then the cheaper attacker.
int capture_order(const chess::Position& pos, chess::Move m);

// The moves of a node, handed out best first (a selection sort: cutoffs
// usually come early, so most moves are never sorted).
class OrderedMoves {
 public:
  // Takes the moves of a node, forgetting those of the last one.
  void fill(const chess::Position& pos, const SearchPolicy& policy, const chess::MoveList& list, chess::Move table_move,
            const MoveHistory& history, int ply, chess::Move counter = chess::Move::null());
  int size() const { return size_; }
  // The next best move, or the null move when all were handed out.
  chess::Move next();

 private:
  static constexpr int SELECTED_ONE_BY_ONE = 6;
  void sort_rest();
  std::array<chess::Move, chess::MoveList::CAPACITY> moves_;
  std::array<int, chess::MoveList::CAPACITY> scores_;
  std::vector<std::uint64_t> sort_keys_;
  int size_ = 0;
  int taken_ = 0;
};

}  // namespace tables
