// What a player's turn started from: every part of the game a move or a
// placement of that turn changes, kept whole so that taking the turn back
// restores it exactly (the board with its history, so repetition and
// three-check counts come back with it).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "chess/board.h"
#include "game/board/move_record.h"

namespace game {

struct TurnStart {
  chess::Board board;
  std::vector<std::string> move_stack;
  std::vector<MoveRecord> move_records;
  std::size_t loaded_entries = 0;
  std::vector<chess::Piece> pieces, aipieces;
  int droppedpiece = 0;
  std::array<int, 2> lastmove{0, 0};
};

}  // namespace game
