// Taking back the player's last turn in a game against the computer, as
// plain logic. Each turn of the player is kept as it started, at the first
// thing the player changes in it (a placement before the move, or the move),
// so every way a turn starts (the game's start, a loaded game, the computer's
// answer) is covered without being told.
#pragma once

#include <cstddef>
#include <optional>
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

// Online, the friend's turns are kept as well, where the friend's first line
// of a turn that changes the game arrives (a capture's remove, a placement or
// the move), before it is applied: a takeback the friend asks for returns to
// one of them. Nothing when it is the player's turn.
void note_friend_turn_start(SharedState& s);

// Online, where the player's latest turn started: the number of moves in the
// board's history then, which names the point on both sides (each side's
// history holds the same moves). Nothing when the player has no turn kept.
std::optional<std::size_t> players_last_turn(const SharedState& s);

// Takes the game back to the start of the turn (the player's, or with
// `friends_turn` the friend's) whose board had `point` moves, with every turn
// after it, and says each move that went ("Your move ... has been taken
// back.", "Your friend's move ... has been taken back."), in order; a player
// looking back through the game is back in it. False,
// with nothing changed or said, when no such turn is kept (which
// keeps_turn_start tells beforehand).
bool keeps_turn_start(const SharedState& s, std::size_t point, bool friends_turn);
bool take_back_to(SharedState& s, std::size_t point, bool friends_turn, Effects& out);

}  // namespace game
