// The search: iterative deepening over an alpha-beta search with principal
// variation windows, a transposition table and a quiescence search, for every
// variant the rules library plays.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "chess/position.h"
#include "tables/evaluate.h"
#include "tables/move_order.h"
#include "tables/search_policy.h"
#include "tables/transposition.h"

namespace tables {

constexpr int QUIESCENCE_DEPTH = 12;  // plies of captures past the horizon at most

// What a weaker player overlooks (the defaults overlook nothing; see
// levels.h). A bishop, rook or queen move longer than its sight, along a
// file or rank or along a diagonal, is not looked at by either side, out of
// check, unless nothing else is left: a distant attacker goes unseen, as a
// far-away threat does for a beginner. Captures are followed only so many
// plies past the horizon.
struct Sight {
  int straight = 7;
  int diagonal = 7;
  int capture_plies = QUIESCENCE_DEPTH;
  bool whole_board() const { return straight >= 7 && diagonal >= 7; }
};

// Whether a move is beyond the sight (the side to move is the one moving).
bool overlooked(const chess::Position& pos, chess::Move m, const Sight& sight);

struct SearchLimits {
  int max_depth = MAX_PLY - 8;
  std::int64_t movetime_ms = 0;  // 0: no time limit
  // Think for all of movetime_ms, as asked of a UCI engine by "go movetime",
  // rather than stopping once the next depth is unlikely to end in time.
  bool use_all_time = false;
  std::uint64_t max_nodes = 0;              // 0: no node limit
  const std::atomic<bool>* stop = nullptr;  // raised by another thread to end the search
  // Casual play: the move is drawn at random among those scoring within this
  // many centipawns of the best (0: always the best).
  int random_margin = 0;
  std::uint64_t seed = 0;
  Sight sight;
};

struct SearchReport {
  chess::Move best;  // null only when the side to move has no legal move
  int score = 0;     // centipawns from the side to move's view, or a mate score
  int depth = 0;     // last depth searched to the end
  std::uint64_t nodes = 0;
  std::int64_t time_ms = 0;
  std::vector<chess::Move> pv;
};

// Called after each depth searched to the end.
using InfoCallback = std::function<void(const SearchReport&)>;

// A score that is a forced win or loss; then moves_to_mate says in how many
// of the winner's moves (negative when the side to move is the one to lose).
bool is_mate_score(int score);
int moves_to_mate(int score);

class Searcher {
 public:
  // The table and the per-ply moves are taken from memory at the first search,
  // so a program that never searches never pays for them.
  explicit Searcher(std::size_t hash_megabytes = 16) : table_(0), hash_megabytes_(hash_megabytes) {}
  void set_hash(std::size_t megabytes) { hash_megabytes_ = megabytes; }
  void new_game();

  // Searches the position. `history` holds the keys of the game's earlier
  // positions, oldest first, without the position itself: a return to any of
  // them is scored as the draw the repetition rule makes it.
  SearchReport run(const chess::Position& root, const SearchLimits& limits,
                   const std::vector<std::uint64_t>& history = {}, const InfoCallback& on_depth = {});

 private:
  int negamax(const chess::Position& pos, int alpha, int beta, int depth, int ply, bool pv_node, bool null_ok);
  int quiesce(const chess::Position& pos, int alpha, int beta, int ply, int qdepth);
  int search_root(const chess::Position& root, int depth, int previous);
  bool out_of_budget();
  bool repeated(std::uint64_t key, int ply, int halfmove) const;
  int pick_casual(const chess::Position& root, int depth, chess::Move& chosen);
  // The moves of `all` the sight takes in, kept in `seen`; all of them when
  // the sight is whole, or (with `keep_some`) when it would leave none.
  const chess::MoveList& in_sight(const chess::Position& pos, const chess::MoveList& all, chess::MoveList& seen,
                                  bool keep_some) const;

  TranspositionTable table_;
  std::size_t hash_megabytes_;
  std::size_t table_megabytes_ = 0;  // the size the table was last given
  MoveHistory order_;
  SearchLimits limits_;
  const SearchPolicy* policy_ = &search_policy(chess::Variant::Standard);  // the root's variant's, chosen by run()
  std::chrono::steady_clock::time_point started_;
  std::uint64_t nodes_ = 0;
  bool stopped_ = false;
  std::vector<std::uint64_t> keys_;  // the game's keys, then one per ply of the current line
  std::size_t root_index_ = 0;       // where the root's key stands in keys_
  std::array<std::array<chess::Move, MAX_PLY + 1>, MAX_PLY + 1> pv_{};
  std::array<int, MAX_PLY + 1> pv_length_{};
  std::array<chess::Move, MAX_PLY + 1> played_{};  // the move made at each ply of the current line (null for a pass)
  // The moves of each ply of the current line. They are large, so they live
  // here rather than on the stack: the game searches on a worker thread,
  // whose stack may be small.
  struct PlyMoves {
    chess::MoveList list;
    chess::MoveList tactical;  // the moves quiescence looks at
    chess::MoveList seen;      // those of a list a weaker level's sight takes in
    OrderedMoves ordered;
  };
  std::vector<PlyMoves> plies_;
};

// One search with a table of its own.
SearchReport search(const chess::Position& root, const SearchLimits& limits,
                    const std::vector<std::uint64_t>& history = {}, const InfoCallback& on_depth = {});

// The score of a position whose game is over, from the side to move's view,
// `ply` half-moves from the root; nothing when the game goes on. The fifty-move
// rule and repetition are the caller's concern.
std::optional<int> game_over_score(const chess::Position& pos, int ply, bool has_moves);
std::optional<int> game_over_score(const SearchPolicy& policy, const chess::Position& pos, int ply, bool has_moves);

}  // namespace tables
