// Looking back through the game being played, as plain logic: the position
// after any of its moves is shown and read while the game itself goes on.
// The moves are told from the board's own positions, so a loaded game's
// moves, the computer's and the friend's are told as the player's are.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "chess/board.h"
#include "game/board/effects.h"
#include "game/shell/state.h"

namespace game {

// Ctrl+Left and Ctrl+Right: one move back or forward, saying the move that
// led to the position then looked at, in the chosen move style, or the start.
// The step forward onto the present position ends the looking back. At
// either end the player hears that no step goes further.
void step_back(SharedState& s, Effects& out);
void step_forward(SharedState& s, Effects& out);
// Ctrl+Home: the start of the game; Ctrl+End: back to the game.
void to_start(SharedState& s, Effects& out);
void to_present(SharedState& s, Effects& out);
// Ctrl+Down and Ctrl+Up, once the game has been reviewed: the next or the
// previous mistake or blunder of either side, said as a step onto it is;
// at the end, that there is none more.
void to_mistake(SharedState& s, bool forward, Effects& out);
// Ends the looking back without a word: a new or loaded game, leaving the
// board, taking a move back.
void stop_looking_back(SharedState& s);

// The number of the game's moves that led to the position looked at; nothing
// in the present (also when the game no longer has that many moves).
std::optional<std::size_t> looked_at(const SharedState& s);
// The position the grid and the reading commands show: the one looked at,
// else the game's.
const chess::Board& shown_board(const SharedState& s);
// The squares the grid marks as the last move, as g.lastmove holds them: the
// move looked at (a drop's square twice), none at the start, else the
// opponent's last move.
std::array<int, 2> shown_last_move(const SharedState& s);

// Where the player is looking ("You are looking at move 12."), shown under
// the board; and why the player cannot move, drop or place now (also a
// finished game, which takes no move). Nothing in the present.
std::optional<std::string> looking_at_text(const SharedState& s);
std::optional<std::string> looking_back_refusal(const SharedState& s);

}  // namespace game
