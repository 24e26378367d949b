// The analysis of a game: for each of its positions, the engine's score and
// best move; from two neighbouring positions, the verdict on the move between
// them. Plain data the board's steps, the summary and the PGN export read.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chess/board.h"
#include "game/analysis/verdict.h"
#include "game/opponent/uci_dialogue.h"

namespace game {

// One position as the engine saw it.
struct PositionVerdict {
  std::uint64_t key = 0;            // the position's, to tell it is still the game's
  EngineScore score;                // for the side to move
  std::optional<chess::Move> best;  // nothing when the game is over there
};

// The positions of a game, the start first: positions[i] is the one its move
// i was played from (board.position_before(i)), the last the present then.
struct GameAnalysis {
  std::vector<PositionVerdict> positions;
};

// What the analysis says of one move of the game.
struct MoveAssessment {
  chess::Color mover = chess::WHITE;
  EngineScore best_score;  // the position before the move, for the mover
  EngineScore after;       // the position after it, for the mover
  Verdict verdict = Verdict::Good;
  // The engine's move, when the move played was not it and was at least an inaccuracy.
  std::optional<chess::Move> better;
  EngineScore after_for_white() const { return mover == chess::WHITE ? after : after.for_other_side(); }
};

// The score of a position whose game is over, for its side to move (mated,
// a variant's loss or win, a draw); nothing while the game goes on.
std::optional<EngineScore> final_score(const chess::Board& board);

// The assessment of the game's move i (0 first); nothing when the analysis
// does not reach it or no longer holds the positions it was played between
// (moves taken back and played otherwise).
std::optional<MoveAssessment> assess_move(const GameAnalysis& analysis, const chess::Board& game, std::size_t i);

// The mistakes and blunders of one side in the moves the analysis covers.
struct ErrorCount {
  int mistakes = 0, blunders = 0;
  bool operator==(const ErrorCount&) const = default;
};
ErrorCount count_errors(const GameAnalysis& analysis, const chess::Board& game, chess::Color side);

// The next move after move `from` (or before it, going back) that is a
// mistake or a blunder; `from` itself is not counted. Nothing when none is.
std::optional<std::size_t> next_error(const GameAnalysis& analysis, const chess::Board& game,
                                      std::optional<std::size_t> from, bool forward);

}  // namespace game
