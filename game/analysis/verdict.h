// How good a move was, judged from two scores of the same position for the
// player who made it: the best the engine found, and what the move played
// left. Judged by the loss in the mover's chance of winning, as the major
// chess servers do, so a pawn thrown away in a level game counts and the
// same pawn in a won game of ten pawns up does not.
#pragma once

#include "game/opponent/uci_dialogue.h"

namespace game {

enum class Verdict { Best, Good, Inaccuracy, Mistake, Blunder };

// The losses in winning chance (points of 0 ... 100) from which a move is an
// inaccuracy, a mistake or a blunder: Lichess's thresholds.
constexpr double INACCURACY_LOSS = 10;
constexpr double MISTAKE_LOSS = 20;
constexpr double BLUNDER_LOSS = 30;

// The chance of winning, 0 ... 100, of the side whose score it is: a logistic
// curve of the centipawns (Lichess's, fitted to its games: +1 pawn is about
// 59, +3 pawns about 75); a mate to give is 100, one to suffer 0.
double winning_chance(const EngineScore& score);

// A score in centipawns for comparing and telling: a mate counts as beyond
// any material (the nearer, the larger).
int centipawns_of(const EngineScore& score);

// The verdict on a move: `best` is the score of the position before it,
// `after` the score of the position it led to, both for the mover; a move
// that is the engine's own choice is best whatever the scores say (two
// searches of two positions never agree exactly).
Verdict judge_move(const EngineScore& best, const EngineScore& after, bool engine_choice);

// Mistakes and blunders: what the summary counts and Ctrl+Down visits.
inline bool is_error(Verdict v) { return v == Verdict::Mistake || v == Verdict::Blunder; }

}  // namespace game
