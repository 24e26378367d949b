// Taking back the player's last turn in a game against the computer, as
// plain logic. Each turn of the player is kept as it started, at the first
// thing the player changes in it (a placement before the move, or the move),
// so every way a turn starts (the game's start, a loaded game, the computer's
// answer) is covered without being told.
#pragma once

#include <vector>

#include "game/board/effects.h"
#include "game/shell/state.h"

namespace game {

// The turn's start as s holds it now (`pieces_before` as below).
TurnStart turn_start_of(const SharedState& s, const std::vector<chess::Piece>* pieces_before = nullptr);

// Keeps a turn's start as the latest, forgetting the oldest beyond TURNS_KEPT.
void keep_turn_start(SharedState& s, TurnStart start);

// Called by the player's move, drop and placement before they change
// anything: keeps the turn's start, once a turn (a placement and the move
// after it are one turn). `pieces_before` is the player's list as it was
// before a piece was taken out of it to be dropped; otherwise s.pieces.
void note_turn_start(SharedState& s, const std::vector<chess::Piece>* pieces_before = nullptr);

// Takes back the player's last turn: its move and, when the computer has
// answered it, that answer too, and a piece the player placed before the
// move (the whole turn). The game is then exactly as at the turn's start,
// with nothing picked up, and the player is told so with the move in the
// chosen style. False, after saying so, when nothing can be taken back. The
// caller stops the computer's search first; the grid is the caller's.
bool take_back(SharedState& s, Effects& out);

}  // namespace game
