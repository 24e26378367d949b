#include "tables/search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>

#include "chess/bitboard.h"
#include "chess/movegen.h"
#include "tables/exchange.h"

namespace tables {

using namespace chess;

namespace {

constexpr int INFINITE_SCORE = SCORE_WIN + 1;

// Null-move pruning assumes passing is never better than moving. That fails
// where zugzwang is common (pawn endings), where the policy rules a pass out
// (a move can be a burden there), and for a side without a king (the horde).
bool null_move_sound(const SearchPolicy& policy, const Position& pos) {
  if (!policy.null_move) return false;
  const Color us = pos.side_to_move();
  if (pos.king_square(us) == SQ_NONE) return false;
  bool pieces = pos.pieces(us) & ~pos.pieces(PAWN) & ~pos.pieces(KING);
  if (policy.null_move_counts_hand)
    for (PieceType t : {KNIGHT, BISHOP, ROOK, QUEEN}) pieces |= pos.pocket_count(us, t) > 0;
  return pieces;
}

// False only for a move that surely gives no check: it does not check
// directly, and the piece leaves no line to the enemy king that it could
// uncover. (Castling and en passant are left to the full test.)
bool could_give_check(const Position& pos, Move m) {
  if (m.kind() == CASTLING || m.kind() == EN_PASSANT || m.is_drop() || checks_directly(pos, m)) return true;
  const Square king = pos.king_square(~pos.side_to_move());
  if (king == SQ_NONE) return false;
  const Bitboard seen = attacks_of(QUEEN, king, pos.pieces());
  return seen & square_bb(m.from());
}

// The full test, made only of a move that could check.
bool gives_check(const Position& pos, Move m) {
  if (!could_give_check(pos, m)) return false;
  Position child = pos;
  child.play(m);
  return child.in_check();
}

// With two checks given, where checks count, any check wins.
bool check_decides(const SearchPolicy& policy, const Position& pos) {
  return policy.checks_win && pos.checks_given(pos.side_to_move()) >= 2;
}

// Quiet moves that still change the outcome at once, searched past the horizon.
bool decisive_quiet(const SearchPolicy& policy, const Position& pos, Move m) {
  if ((square_bb(m.to()) & policy.king_goal) && !m.is_drop() && type_of(pos.piece_at(m.from())) == KING &&
      m.kind() != CASTLING)
    return true;
  return check_decides(policy, pos) && gives_check(pos, m);
}

// How many plies less a quiet move tried late is searched: more the later it
// comes and the deeper the node.
int late_move_reduction(int depth, int tried) {
  static const auto table = [] {
    std::array<std::array<std::int8_t, 64>, 64> t{};
    for (int d = 1; d < 64; ++d)
      for (int n = 1; n < 64; ++n) t[d][n] = std::int8_t(0.7 + std::log(d) * std::log(n) / 2.3);
    return t;
  }();
  return table[std::min(depth, 63)][std::min(tried, 63)];
}

// The quiet moves quiescence looks at besides captures and promotions to a
// queen: those that end the game at once, and where the policy asks for
// them, direct checks at its first ply.
ForcingMoves forcing_moves(const SearchPolicy& policy, const Position& pos, int qdepth) {
  // Once a check decides, the test for it finds direct checks too.
  const bool deciding = check_decides(policy, pos);
  return {policy.king_goal, policy.quiescence_checks && !deciding && qdepth == 0, deciding ? gives_check : nullptr};
}

int win_in(int ply) { return SCORE_WIN - ply; }
int loss_in(int ply) { return -SCORE_WIN + ply; }

}  // namespace

bool overlooked(const Position& pos, Move m, const Sight& sight) {
  if (m.is_drop() || m.kind() == CASTLING) return false;
  const PieceType t = type_of(pos.piece_at(m.from()));
  if (t != BISHOP && t != ROOK && t != QUEEN) return false;
  const int files = std::abs(file_of(m.to()) - file_of(m.from()));
  const int ranks = std::abs(rank_of(m.to()) - rank_of(m.from()));
  return std::max(files, ranks) > (files && ranks ? sight.diagonal : sight.straight);
}

const MoveList& Searcher::in_sight(const Position& pos, const MoveList& all, MoveList& seen, bool keep_some) const {
  if (limits_.sight.whole_board()) return all;
  seen.clear();
  for (Move m : all)
    if (!overlooked(pos, m, limits_.sight)) seen.push(m);
  return seen.empty() && keep_some ? all : seen;
}

bool is_mate_score(int score) { return score > SCORE_WIN_BOUND || score < -SCORE_WIN_BOUND; }

int moves_to_mate(int score) {
  if (score > 0) return (SCORE_WIN - score + 1) / 2;
  return -(SCORE_WIN + score) / 2;
}

std::optional<int> game_over_score(const Position& pos, int ply, bool has_moves) {
  return game_over_score(search_policy(pos.variant()), pos, ply, has_moves);
}

std::optional<int> game_over_score(const SearchPolicy& policy, const Position& pos, int ply, bool has_moves) {
  const Outcome ended = variant_end(pos);
  const Winner us = pos.side_to_move() == WHITE ? Winner::White : Winner::Black;
  if (ended.over()) {
    if (ended.winner == Winner::None) return 0;
    return ended.winner == us ? win_in(ply) : loss_in(ply);
  }
  if (has_moves) return std::nullopt;
  if (policy.fewer_pieces_win_stuck) {
    const int mine = popcount(pos.pieces(pos.side_to_move()));
    const int theirs = popcount(pos.pieces(~pos.side_to_move()));
    return mine < theirs ? win_in(ply) : mine > theirs ? loss_in(ply) : 0;
  }
  return pos.in_check() ? loss_in(ply) : 0;
}

void Searcher::new_game() {
  table_.clear();
  order_.clear();
}

bool Searcher::out_of_budget() {
  if (stopped_) return true;
  if ((nodes_ & 1023) != 0) return false;
  if (limits_.stop && limits_.stop->load(std::memory_order_relaxed)) stopped_ = true;
  if (limits_.max_nodes && nodes_ >= limits_.max_nodes) stopped_ = true;
  if (limits_.movetime_ms) {
    auto spent = std::chrono::steady_clock::now() - started_;
    if (spent >= std::chrono::milliseconds(limits_.movetime_ms)) stopped_ = true;
  }
  return stopped_;
}

// A position of the current line that stood before, since the last move that
// cannot be undone, with the same side to move.
bool Searcher::repeated(std::uint64_t key, int ply, int halfmove) const {
  const long here = long(root_index_) + ply;
  const long oldest = std::max(0L, here - halfmove);
  for (long i = here - 2; i >= oldest; i -= 2)
    if (keys_[std::size_t(i)] == key) return true;
  return false;
}

int Searcher::quiesce(const Position& pos, int alpha, int beta, int ply, int qdepth) {
  const SearchPolicy& policy = *policy_;
  ++nodes_;
  if (out_of_budget()) return 0;
  pv_length_[ply] = 0;
  const int alpha_start = alpha;
  const std::uint64_t key = pos.key();
  // Probed before the moves are generated, which a cut-off spares: a
  // position whose game is over never has an entry.
  if (const TableEntry* e = table_.probe(key)) {
    const int stored = score_from_table(e->score, ply);
    if (e->bound == Bound::Exact || (e->bound == Bound::Lower && stored >= beta) ||
        (e->bound == Bound::Upper && stored <= alpha))
      return stored;
  }
  // In check every move is tried. Out of check only the moves that take,
  // promote or decide at once, and no drop (a drop takes nothing): so only
  // when the pieces on the board have no move must the drops be counted.
  MoveList& tactical = plies_[ply].tactical;
  tactical.clear();
  const bool in_check = pos.in_check();
  bool has_moves;
  if (in_check) {
    generate_legal_moves(pos, tactical);
    has_moves = !tactical.empty();
  } else {
    has_moves =
        generate_forcing_board_moves(pos, forcing_moves(policy, pos, qdepth), tactical) || count_legal_moves(pos) > 0;
  }
  if (auto over = game_over_score(policy, pos, ply, has_moves)) return *over;
  // Long exchanges (crazyhouse's drops and retakes can go on) end on the evaluation.
  if (ply >= MAX_PLY - 1 || qdepth >= limits_.sight.capture_plies) return evaluate(pos, policy.eval);
  // Out of check, the captures a weaker level does not see are not there for it.
  const MoveList& tried = in_check ? tactical : in_sight(pos, tactical, plies_[ply].seen, false);

  // Where a capture is possible and the rules allow nothing else, all of them are tried.
  const bool forced_capture = policy.captures_forced && !tried.empty() && pos.is_capture(tried[0]);
  int best = -INFINITE_SCORE;
  if (!in_check && !forced_capture) {
    best = evaluate(pos, policy.eval);
    if (best >= beta) {
      table_.store(key, Move::null(), score_to_table(best, ply), 0, Bound::Lower);
      return best;
    }
    alpha = std::max(alpha, best);
  }
  OrderedMoves& moves = plies_[ply].ordered;
  moves.fill(pos, policy, tried, Move::null(), order_, ply);
  Move best_move;
  for (Move m = moves.next(); !m.is_null(); m = moves.next()) {
    // A capture that loses material once the exchange is played out is left
    // to the full search; here it only widens the tree.
    if (!in_check && !forced_capture && policy.ordinary_exchanges && !m.is_promotion() && exchange_value(pos, m) < 0 &&
        !decisive_quiet(policy, pos, m))
      continue;
    Position child = pos;
    child.play(m);
    const int score = -quiesce(child, -beta, -alpha, ply + 1, qdepth + 1);
    if (stopped_) return 0;
    if (score > best) {
      best = score;
      if (score > alpha) {
        alpha = score;
        best_move = m;
        if (alpha >= beta) break;
      }
    }
  }
  // Nothing tactical to try: the evaluation stands (only in check or under a
  // forced capture is best still unset here, and there every move was tried).
  if (best == -INFINITE_SCORE) return evaluate(pos, policy.eval);
  const Bound bound = best >= beta ? Bound::Lower : best > alpha_start ? Bound::Exact : Bound::Upper;
  table_.store(key, best_move, score_to_table(best, ply), 0, bound);
  return best;
}

int Searcher::negamax(const Position& pos, int alpha, int beta, int depth, int ply, bool pv_node, bool null_ok) {
  const SearchPolicy& policy = *policy_;
  pv_length_[ply] = 0;
  if (out_of_budget()) return 0;
  const std::uint64_t key = pos.key();
  keys_[root_index_ + ply] = key;
  const bool in_check = pos.in_check();

  if (ply > 0) {
    if (repeated(key, ply, pos.halfmove_clock())) return 0;
    if (ply >= MAX_PLY - 1) return evaluate(pos, policy.eval);
    // No line from here can beat a mate already found nearer the root.
    alpha = std::max(alpha, loss_in(ply));
    beta = std::min(beta, win_in(ply + 1));
    if (alpha >= beta) return alpha;
  }
  // A side in check gets a ply more to answer it. Where a check is only a
  // means, the checking move has already decided that (see below); where it
  // is the goal or the rules turn on it, every check counts.
  if (in_check && ply < MAX_PLY / 2 && (ply == 0 || !policy.extend_safe_checks_only)) ++depth;
  if (depth <= 0) return quiesce(pos, alpha, beta, ply, 0);
  ++nodes_;

  // The table is asked before the moves are generated, which a cut-off
  // spares: a position whose game is over never has an entry. (Past the
  // fifty-move limit an entry stored earlier in the game no longer holds.)
  Move table_move;
  const bool fifty_moves = ply > 0 && pos.halfmove_clock() >= 100;
  if (const TableEntry* e = fifty_moves ? nullptr : table_.probe(key)) {
    table_move = Move(e->move);
    const int stored = score_from_table(e->score, ply);
    if (!pv_node && e->depth >= depth &&
        (e->bound == Bound::Exact || (e->bound == Bound::Lower && stored >= beta) ||
         (e->bound == Bound::Upper && stored <= alpha)))
      return stored;
  }
  MoveList& list = plies_[ply].list;
  list.clear();
  generate_legal_moves(pos, list);
  if (auto over = game_over_score(policy, pos, ply, !list.empty())) return *over;
  if (fifty_moves) return 0;

  // With no move from an earlier search to try first, this node's order is a
  // guess: a shallower look costs less and fills the table for next time.
  if (table_move.is_null() && depth >= 4) --depth;

  const int swing = policy.quiet_swing;
  const bool prune_quiets = !pv_node && !in_check && depth <= 3 && policy.prune_quiets;
  int static_eval = 0;
  if (prune_quiets) static_eval = evaluate(pos, policy.eval);
  if (!pv_node && !in_check && std::abs(beta) < SCORE_WIN_BOUND && policy.static_cuts) {
    if (!prune_quiets) static_eval = evaluate(pos, policy.eval);
    // Far above beta with little depth left: the opponent will not allow this.
    const bool bold = policy.bold_cuts;
    if (depth <= (bold ? 6 : 3) && static_eval - (bold ? 100 : 120) * swing * depth >= beta) return static_eval;
    if (null_ok && depth >= 3 && static_eval >= beta && null_move_sound(policy, pos)) {
      Position passed = pos;
      passed.play_null();
      played_[ply] = Move::null();
      const int reduction = bold ? 3 + depth / 4 + std::min((static_eval - beta) / 200, 2) : 2 + depth / 4;
      const int score = -negamax(passed, -beta, -beta + 1, depth - 1 - reduction, ply + 1, false, false);
      if (stopped_) return 0;
      if (score >= beta) return score > SCORE_WIN_BOUND ? beta : score;
    }
  }

  const Move previous = ply > 0 ? played_[ply - 1] : Move::null();
  OrderedMoves& moves = plies_[ply].ordered;
  const Move counter = order_.counter(pos, previous);
  const MoveList& seen = in_check ? list : in_sight(pos, list, plies_[ply].seen, true);
  moves.fill(pos, policy, seen, table_move, order_, ply, counter);
  const int alpha_start = alpha;
  int best = -INFINITE_SCORE;
  Move best_move;
  int tried = 0;
  std::array<Move, 64> quiets_tried;
  int quiet_count = 0;
  for (Move m = moves.next(); !m.is_null(); m = moves.next()) {
    Position child = pos;
    child.play(m);
    played_[ply] = m;
    const bool quiet = !pos.is_capture(m) && !m.is_promotion();
    // A check that does not give material away is searched a ply deeper.
    const int next_depth =
        depth - 1 +
        (child.in_check() && ply < MAX_PLY / 2 - 1 && policy.extend_safe_checks_only && exchange_value(pos, m) >= 0
             ? 1
             : 0);
    // Near the horizon, a quiet move tried late, or one that cannot lift a
    // static score far below alpha up to it, is passed over, once a move that
    // does not lose is in hand. Drops count as quiet moves: with a full
    // pocket they are most of the moves, and few of them matter.
    if (prune_quiets && quiet && tried > 0 && best > -SCORE_WIN_BOUND && !child.in_check() &&
        !order_.is_killer(m, ply) && !decisive_quiet(policy, pos, m) &&
        (tried >= 3 + 4 * depth || static_eval + (90 + 90 * depth) * swing <= alpha))
      continue;
    // Near the horizon, a move that loses material once the exchange on its
    // square is played out is passed over: the less depth is left, the
    // smaller the loss that is enough.
    if (!pv_node && !in_check && depth <= 4 && tried > 0 && best > -SCORE_WIN_BOUND && policy.prune_losing_exchanges &&
        !m.is_promotion() && !child.in_check() && !decisive_quiet(policy, pos, m) &&
        exchange_value(pos, m) < (quiet ? -60 : -100) * depth)
      continue;
    int score;
    if (tried == 0) {
      score = -negamax(child, -beta, -alpha, next_depth, ply + 1, pv_node, true);
    } else {
      int reduction = 0;
      if (depth >= 3 && tried >= 2 && quiet && !in_check && !child.in_check()) {
        reduction = late_move_reduction(depth, tried);
        if (pv_node) --reduction;
        if (order_.is_killer(m, ply) || m == counter) --reduction;
        reduction -= order_.history(pos.side_to_move(), m) / 6000;
        reduction = std::clamp(reduction, 0, depth - 2);
      }
      score = -negamax(child, -alpha - 1, -alpha, next_depth - reduction, ply + 1, false, true);
      if (score > alpha && reduction > 0) score = -negamax(child, -alpha - 1, -alpha, next_depth, ply + 1, false, true);
      if (score > alpha && score < beta) score = -negamax(child, -beta, -alpha, next_depth, ply + 1, true, true);
    }
    ++tried;
    if (stopped_) return 0;
    if (quiet && quiet_count < int(quiets_tried.size())) quiets_tried[quiet_count++] = m;
    if (score > best) {
      best = score;
      best_move = m;
      if (score > alpha) {
        alpha = score;
        pv_[ply][0] = m;
        for (int i = 0; i < pv_length_[ply + 1]; ++i) pv_[ply][i + 1] = pv_[ply + 1][i];
        pv_length_[ply] = pv_length_[ply + 1] + 1;
        if (alpha >= beta) {
          if (quiet) {
            order_.record_cutoff(pos, m, ply, depth, quiets_tried.data(), quiet_count);
            order_.record_counter(pos, previous, m);
          }
          break;
        }
      }
    }
  }
  const Bound bound = best >= beta ? Bound::Lower : best > alpha_start ? Bound::Exact : Bound::Upper;
  // Below alpha every score is only a bound, so the best of them says little
  // about which move is best: the table keeps the move it had.
  table_.store(key, bound == Bound::Upper ? Move::null() : best_move, score_to_table(best, ply), depth, bound);
  return best;
}

int Searcher::pick_casual(const Position& root, int depth, Move& chosen) {
  MoveList list, seen;
  generate_legal_moves(root, list);
  std::vector<std::pair<int, Move>> scored;
  for (Move m : root.in_check() ? list : in_sight(root, list, seen, true)) {
    Position child = root;
    child.play(m);
    played_[0] = m;
    const int score = -negamax(child, -INFINITE_SCORE, INFINITE_SCORE, std::max(0, depth - 1), 1, true, true);
    if (stopped_) return 0;
    scored.push_back({score, m});
  }
  int top = -INFINITE_SCORE;
  for (auto& [score, m] : scored) top = std::max(top, score);
  std::vector<std::pair<int, Move>> near;
  for (auto& entry : scored)
    // A forced win is never thrown away for a merely close move.
    if (entry.first >= top - limits_.random_margin && (top <= SCORE_WIN_BOUND || entry.first == top))
      near.push_back(entry);
  std::mt19937_64 random(limits_.seed ? limits_.seed : std::random_device{}());
  auto pick = near[std::uniform_int_distribution<std::size_t>(0, near.size() - 1)(random)];
  chosen = pick.second;
  return pick.first;
}

// From the fifth depth on, the score seldom moves far from the last one: a
// narrow window around it cuts more, and is widened when the score falls out.
int Searcher::search_root(const Position& root, int depth, int previous) {
  if (depth < 5 || is_mate_score(previous))
    return negamax(root, -INFINITE_SCORE, INFINITE_SCORE, depth, 0, true, false);
  int window = 35;
  int alpha = previous - window, beta = previous + window;
  for (;;) {
    const int score = negamax(root, alpha, beta, depth, 0, true, false);
    if (stopped_) return score;
    if (score > alpha && score < beta) return score;
    window *= 3;
    if (score <= alpha)
      alpha = window > 1000 ? -INFINITE_SCORE : std::max(score - window, -INFINITE_SCORE);
    else
      beta = window > 1000 ? INFINITE_SCORE : std::min(score + window, INFINITE_SCORE);
  }
}

SearchReport Searcher::run(const Position& root, const SearchLimits& limits, const std::vector<std::uint64_t>& history,
                           const InfoCallback& on_depth) {
  limits_ = limits;
  policy_ = &search_policy(root.variant());
  const SearchPolicy& policy = *policy_;
  if (table_megabytes_ != hash_megabytes_) {
    table_.resize(hash_megabytes_);
    table_megabytes_ = hash_megabytes_;
  }
  if (plies_.empty()) plies_.resize(MAX_PLY + 1);
  started_ = std::chrono::steady_clock::now();
  nodes_ = 0;
  stopped_ = false;
  keys_ = history;
  root_index_ = keys_.size();
  keys_.resize(root_index_ + MAX_PLY + 2, 0);
  table_.next_age();
  auto elapsed_ms = [this] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count();
  };

  SearchReport report;
  MoveList list;
  generate_legal_moves(root, list);
  if (list.empty()) {
    report.score = game_over_score(policy, root, 0, false).value_or(0);
    return report;
  }
  report.best = list[0];  // something to play however early the search is stopped
  const int max_depth = std::clamp(limits.max_depth, 1, MAX_PLY - 8);
  for (int depth = 1; depth <= max_depth; ++depth) {
    const int score = search_root(root, depth, report.score);
    if (stopped_) {
      // The depth cut short searched the last best move first; a move that
      // then scored above it was searched to the end and is the better bet.
      if (pv_length_[0] > 0 && pv_[0][0] != report.best) {
        report.best = pv_[0][0];
        report.pv.assign(pv_[0].begin(), pv_[0].begin() + pv_length_[0]);
      }
      break;
    }
    report.depth = depth;
    report.score = score;
    report.pv.assign(pv_[0].begin(), pv_[0].begin() + pv_length_[0]);
    if (!report.pv.empty()) report.best = report.pv[0];
    report.nodes = nodes_;
    report.time_ms = elapsed_ms();
    if (on_depth) on_depth(report);
    // A forced result seen to its end needs no deeper look.
    if (is_mate_score(score) && depth >= SCORE_WIN - std::abs(score) + 2) break;
    // The next depth takes several times as long as this one: past half the
    // time it would end as little more than a check of the same move.
    if (limits.movetime_ms && !limits.use_all_time && report.time_ms * 2 > limits.movetime_ms) break;
    if (list.size() == 1 && limits.movetime_ms) break;
  }
  if (limits.random_margin > 0 && report.depth > 0 && !stopped_) {
    Move chosen;
    const int score = pick_casual(root, report.depth, chosen);
    if (!stopped_) {
      report.best = chosen;
      report.score = score;
      report.pv.assign(1, chosen);
    }
  }
  report.nodes = nodes_;
  report.time_ms = elapsed_ms();
  return report;
}

SearchReport search(const Position& root, const SearchLimits& limits, const std::vector<std::uint64_t>& history,
                    const InfoCallback& on_depth) {
  Searcher searcher;
  return searcher.run(root, limits, history, on_depth);
}

}  // namespace tables
