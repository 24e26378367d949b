#include "tables/search_policy.h"

#include <array>

#include "chess/bitboard.h"
#include "tables/crazyhouse_terms.h"
#include "tables/variant_terms.h"

namespace tables {

namespace {

using chess::Position;

constexpr EvalPolicy CHESS_EVAL = {
    .common_terms = true,
    .piece_play = true,
    .king_attack = KingAttack::Massed,
    .crazyhouse_weights = false,
    .king_seeks_centre = false,
    .horde_white = false,
    .lone_minor_drawish = false,
    .terms = nullptr,
};

// Where the goal is to lose every piece or to win a race, the common terms
// say nothing: the variant's terms are the whole evaluation.
constexpr EvalPolicy OWN_TERMS_ONLY = [] {
  EvalPolicy e = CHESS_EVAL;
  e.common_terms = false;
  e.piece_play = false;
  e.king_attack = KingAttack::None;
  return e;
}();

// Ordinary chess: every pruning rule holds, and the bolder cuts pay.
constexpr SearchPolicy STANDARD = {
    .static_cuts = true,
    .null_move = true,
    .null_move_counts_hand = false,
    .bold_cuts = true,
    .prune_quiets = true,
    .prune_losing_exchanges = true,
    .quiet_swing = 1,
    .extend_safe_checks_only = true,
    .ordinary_exchanges = true,
    .captures_forced = false,
    .checks_first = false,
    .king_goal = 0,
    .checks_win = false,
    .quiescence_checks = false,
    .fewer_pieces_win_stuck = false,
    .eval =
        [] {
          EvalPolicy e = CHESS_EVAL;
          e.lone_minor_drawish = true;
          return e;
        }(),
};

// Shared by the variants below: chess's rules, minus the bolder cuts.
constexpr SearchPolicy CHESS_LIKE = [] {
  SearchPolicy p = STANDARD;
  p.bold_cuts = false;
  p.eval = CHESS_EVAL;
  return p;
}();

// Where a move can be a burden (forced captures, explosions next to a king,
// the race), a pass and a quiet move near the horizon cannot be trusted to
// change little, and every check is searched deeper.
constexpr SearchPolicy UNSETTLED = [] {
  SearchPolicy p = CHESS_LIKE;
  p.null_move = false;
  p.prune_quiets = false;
  p.prune_losing_exchanges = false;
  p.extend_safe_checks_only = false;
  return p;
}();

// A lost piece is a gain and captures are forced: no cut on a static score,
// and exchanges do not count as in chess.
constexpr SearchPolicy SUICIDE = [] {
  SearchPolicy p = UNSETTLED;
  p.static_cuts = false;
  p.ordinary_exchanges = false;
  p.captures_forced = true;
  p.fewer_pieces_win_stuck = true;
  p.eval = OWN_TERMS_ONLY;
  p.eval.terms = [](const Position& pos, int) { return suicide_terms(pos); };
  return p;
}();

// A capture blows up its square: exchanges do not count as in chess.
constexpr SearchPolicy ATOMIC = [] {
  SearchPolicy p = UNSETTLED;
  p.ordinary_exchanges = false;
  p.eval.piece_play = false;
  p.eval.king_attack = KingAttack::None;
  p.eval.terms = [](const Position& pos, int) { return atomic_terms(pos); };
  return p;
}();

// A king's step onto the hill wins; every check is still searched deeper,
// and no exchange is passed over.
constexpr SearchPolicy KING_OF_THE_HILL = [] {
  SearchPolicy p = CHESS_LIKE;
  p.prune_losing_exchanges = false;
  p.extend_safe_checks_only = false;
  p.king_goal = chess::CENTER_BB;
  p.eval.king_seeks_centre = true;
  p.eval.terms = [](const Position& pos, int) { return king_of_the_hill_terms(pos); };
  return p;
}();

// A king's step onto the last rank wins the race.
constexpr SearchPolicy RACING_KINGS = [] {
  SearchPolicy p = UNSETTLED;
  p.king_goal = chess::RANK_8_BB;
  p.eval = OWN_TERMS_ONLY;
  p.eval.terms = [](const Position& pos, int) { return racing_terms(pos); };
  return p;
}();

// The horde has no king (a pass for it fails the zugzwang test by itself)
// and pawn structure of its own.
constexpr SearchPolicy HORDE = [] {
  SearchPolicy p = CHESS_LIKE;
  p.eval.horde_white = true;
  p.eval.terms = horde_terms;
  return p;
}();

// Each check counts toward the win: every check is searched deeper,
// quiescence tries checks, and with two given any check decides.
constexpr SearchPolicy THREE_CHECK = [] {
  SearchPolicy p = CHESS_LIKE;
  p.extend_safe_checks_only = false;
  p.checks_win = true;
  p.quiescence_checks = true;
  p.eval.king_attack = KingAttack::Any;
  p.eval.terms = [](const Position& pos, int) { return three_check_terms(pos); };
  return p;
}();

// What is taken comes back to be dropped: a lost exchange is not passed
// over, drops swing the score far, checks (mostly drops) are ordered early.
constexpr SearchPolicy CRAZYHOUSE = [] {
  SearchPolicy p = CHESS_LIKE;
  p.null_move_counts_hand = true;
  p.prune_losing_exchanges = false;
  p.quiet_swing = 2;
  p.checks_first = true;
  p.eval.piece_play = false;
  p.eval.king_attack = KingAttack::None;
  p.eval.crazyhouse_weights = true;
  p.eval.terms = [](const Position& pos, int) { return crazyhouse_terms(pos); };
  return p;
}();

// In the order of chess::Variant.
constexpr std::array<SearchPolicy, chess::VARIANT_NB> POLICIES = {
    STANDARD, SUICIDE, ATOMIC, KING_OF_THE_HILL, RACING_KINGS, HORDE, THREE_CHECK, CRAZYHOUSE,
};
static_assert(int(chess::Variant::Crazyhouse) == chess::VARIANT_NB - 1);

}  // namespace

const SearchPolicy& search_policy(chess::Variant variant) { return POLICIES[std::size_t(variant)]; }

}  // namespace tables
