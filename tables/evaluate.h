// Static evaluation of a position, in centipawns from the side to move's view.
#pragma once

#include "chess/position.h"
#include "tables/search_policy.h"

namespace tables {

// A game's end scores beyond every ordinary evaluation: SCORE_WIN less the
// distance in plies.
constexpr int SCORE_WIN = 30000;
constexpr int SCORE_WIN_BOUND = SCORE_WIN - 1000;  // scores above this are forced wins
// No ordinary evaluation goes beyond this, however much material a position
// holds (a saved game may hold dozens of queens, on the board or in hand):
// it must never pass for a forced result.
constexpr int SCORE_EVAL_LIMIT = SCORE_WIN_BOUND - 1000;

// The ordinary evaluation, not asking whether the game has ended; within
// SCORE_EVAL_LIMIT either way. The policy is that of the position's variant
// (the search passes the one it chose; without it, it is looked up).
int evaluate(const chess::Position& pos, const EvalPolicy& policy);
int evaluate(const chess::Position& pos);

// From 0 with all pieces on to 256 with kings and pawns only.
int endgame_phase(const chess::Position& pos);

}  // namespace tables
