// Small helpers for the opponent's tests: boards from FEN text, and what a
// board looks like, to see that nothing changed it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "chess/board.h"
#include "tables/tables.h"

namespace tables::testing_support {

// Lenient: as a saved game is read (pawns on the first or last rank, any kings).
inline chess::Board board_from(const std::string& fen, chess::Variant v, chess::FenMode mode = chess::FenMode::Strict) {
  std::string error;
  auto board = chess::Board::from_fen(fen, v, false, &error, mode);
  if (!board) ADD_FAILURE() << fen << ": " << error;
  return board ? *board : chess::Board(v);
}

// Everything a caller could see of a board: position, moves and history.
inline std::string snapshot(const chess::Board& board) {
  std::string out = board.fen() + " |";
  for (chess::Move m : board.move_stack()) out += ' ' + std::to_string(m.raw());
  for (std::uint64_t k : history_keys(board)) out += ' ' + std::to_string(k);
  return out;
}

}  // namespace tables::testing_support
