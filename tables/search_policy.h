// What the search and the evaluation do differently in each variant, as one
// record per variant (see search_policy.cpp for the values). The search picks
// its record once, from the root's variant; the hot code reads fields of it
// instead of asking which variant it plays.
#pragma once

#include "chess/position.h"
#include "tables/piece_play.h"

namespace tables {

// What the evaluation counts.
struct EvalPolicy {
  // Material, squares, room, king safety and pawn structure: not where the
  // goal is to lose every piece or to race the king.
  bool common_terms;
  // Pieces weighed by what they threaten and by their weight on the enemy
  // king, rather than by the squares they reach alone.
  bool piece_play;
  KingAttack king_attack;  // how piece play weighs an attack on the king
  // Room, the king zone and the move in hand weighed by crazyhouse's own set.
  bool crazyhouse_weights;
  bool king_seeks_centre;  // the king's squares read as in the ending from the start
  bool horde_white;        // white's pawns have structure terms of their own, and no king
  // A lead of no more than a minor piece without pawns counts for little.
  bool lone_minor_drawish;
  // The variant's own terms, from white's view (none in ordinary chess).
  int (*terms)(const chess::Position& pos, int endgame);
};

struct SearchPolicy {
  // --- cutting a node off above beta on its static score
  bool static_cuts;            // at all: not where being forced to take decides the game
  bool null_move;              // a pass may be tried (zugzwang aside: see null_move_sound)
  bool null_move_counts_hand;  // pieces in hand count as pieces against zugzwang
  // A deeper futility test, and a pass searched shallower the further ahead.
  bool bold_cuts;
  // --- passing over moves near the horizon
  // Late quiet moves, and those that cannot lift the score to alpha: this
  // trusts that a quiet move giving no check changes little at once, which
  // explosions, forced captures and the race break.
  bool prune_quiets;
  bool prune_losing_exchanges;  // moves that lose the exchange on their square
  // How far a quiet move may swing the score, as a multiple of chess's
  // margins (a drop lands anywhere, and crazyhouse weighs room and hand heavily).
  int quiet_swing;
  // --- extensions
  // A checking move that gives no material away is searched a ply deeper,
  // rather than every position in check (where a check is only a means).
  bool extend_safe_checks_only;
  // --- what the rules make of captures and checks
  bool ordinary_exchanges;  // exchanges count as in chess: no explosions, no forced taking
  bool captures_forced;     // where a capture is possible, nothing else is
  bool checks_first;        // quiet checks ordered right after the killers
  // --- moves that end the game at once, searched past the horizon
  chess::Bitboard king_goal;  // a king's step onto these squares wins
  bool checks_win;            // checks count: with two given, any check wins
  bool quiescence_checks;     // quiescence tries direct checks at its first ply
  // --- the end of the game
  bool fewer_pieces_win_stuck;  // a side with no move wins with fewer pieces
  EvalPolicy eval;
};

const SearchPolicy& search_policy(chess::Variant variant);

}  // namespace tables
