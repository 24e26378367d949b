// The board as a low-vision player sees it. The grid keeps its cells, its
// selection events and its cursor (cell row = file, column = rank) for the
// keys, the tests and the screen reader; only its drawing changes: each cell
// of the grid is painted as the square that stands at its place on a
// chessboard seen from the player's side, with large figurines, the marks and
// the labels of board_picture, and a line under the board shows what was said.
#pragma once

#include <string>

#include <wx/grid.h>
#include <wx/stattext.h>

#include "game/board/board_picture.h"

namespace game {

// Gives the grid its painter, labels and sizes for the panel's client size;
// called when the board is made and whenever its panel changes size or the
// options change.
void dress_board(wxGrid& grid, wxStaticText& line, wxSize room);

// Repaints every square (a change to one square can move marks on others)
// and puts `said` with whose turn it is on the line under the board.
void refresh_board(wxGrid& grid, wxStaticText& line, const std::string& said);

}  // namespace game
