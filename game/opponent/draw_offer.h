// Whether the computer takes the player's offer of a draw: it does once the
// game is past its twentieth move and the computer sees the position as
// about equal, by its own score (the built-in search's, or the last one an
// engine reported).
#pragma once

#include <optional>

#include "chess/board.h"
#include "game/opponent/uci_dialogue.h"

namespace game {

// A third of a pawn either way: less than any real material edge, more than
// a shallow search drifts in a quiet, level position, so a level game is
// drawn while a pawn up (or down) is played on.
constexpr int DRAW_MARGIN_CP = 30;
// The first move number at which an offer can be taken: twenty full moves
// have been played by both sides, so a draw is never agreed in the opening.
constexpr int FIRST_DRAW_MOVE = 21;

enum class DrawAnswer { Accepted, Declined };

// `score_for_computer` is from the computer's point of view; with none
// (the engine reported no score) the offer is declined, as is any mate.
DrawAnswer answer_draw_offer(const chess::Board& board, std::optional<EngineScore> score_for_computer);

// The built-in opponent's score of the board for `computer`: a short search
// of fixed depth (a few milliseconds). Nothing when the game is over.
std::optional<EngineScore> builtin_score(const chess::Board& board, chess::Color computer);

}  // namespace game
