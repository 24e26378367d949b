// The review of the game in play, as the board, the summary and the PGN
// export read it from the shared state: each move's verdict and score, the
// hints the player asked for, and the words a step back through the game adds.
#pragma once

#include <optional>
#include <string>

#include "game/analysis/game_analysis.h"
#include "game/shell/state.h"

namespace game {

// The game's move i (0 first) as the review judged it: the score after it
// (for the mover; after_for_white for a PGN comment) and the verdict.
// Nothing when the game has not been reviewed up to that move, or the move
// has been taken back and replaced since.
std::optional<MoveAssessment> reviewed_move(const SharedState& s, std::size_t i);

// What a step onto move i adds when the review reaches it: the verdict, the
// better move in the player's move style, and the score after it from the
// player's side ("A mistake: it loses about two pawns. Better was bishop
// takes f7, check. You are worse by about one pawn.").
std::optional<std::string> reviewed_step_text(const SharedState& s, std::size_t i);

// The summary once the review is done: the player's and the opponent's mistakes and blunders.
std::string review_summary(const SharedState& s);

// H: a hint is asked for now, before the game's next move.
void record_hint(SharedState& s);
// Whether the player asked for a hint before the game's move i (0 first),
// and how many hints the game has had (each counted once per move).
bool hint_before_move(const SharedState& s, std::size_t i);
int hints_used(const SharedState& s);

// Why H (`hint`) or E cannot be answered now: online, neither is given; a
// hint only for the player's own move in a game that goes on. Nothing when
// the question can be asked.
std::optional<std::string> question_refusal(const SharedState& s, bool hint);

// The player's side of a score for the side to move of `board`.
EngineScore for_player(const SharedState& s, const chess::Board& board, const EngineScore& for_side_to_move);

}  // namespace game
