// What a player's turn started from: every part of the game a move or a
// placement of that turn changes, so that taking the turn back restores it
// exactly (the board with its history, so repetition and three-check counts
// come back with it). The history and the records only grow at their ends
// while the turn is kept, so their lengths are enough of them.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "chess/board.h"

namespace game {

// The turns a game keeps to take back, its latest: far more than a player
// takes back, and a bound on the memory (each keeps a copy of the board's
// history) in the longest games.
inline constexpr std::size_t TURNS_KEPT = 100;

struct TurnStart {
  chess::Board board;
  std::size_t history_entries = 0;  // of move_stack
  std::size_t records = 0;          // of move_records
  std::size_t loaded_entries = 0;
  std::vector<chess::Piece> pieces, aipieces;
  int droppedpiece = 0;
  std::array<int, 2> lastmove{0, 0};
  // Online, the friend's turns are kept too (the player never takes them
  // back alone, but a takeback the friend asks for returns to one).
  bool friends_turn = false;
};

}  // namespace game
