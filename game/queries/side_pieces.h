// What W and B read: one side's pieces by type with their squares, and in
// crazyhouse what that side holds in hand.
#pragma once

#include <string>
#include <vector>

#include "chess/board.h"

namespace game::queries {

// "White: king e1; queen d1; rooks a1 and h1; …; 8 pawns: a2 to h2." in the
// order king, queen, rooks, bishops, knights, pawns, each type's squares
// from a1 up. Three or more neighbours on a rank are read as a range, and a
// type read with a range is counted, so a horde of pawns stays short.
// "White has no pieces." when it has none. In crazyhouse a second text:
// "In hand: two pawns and a knight." or "In hand: nothing.".
std::vector<std::string> side_pieces_texts(const chess::Board& board, chess::Color side);

// "a", "two", … "sixteen", then digits: how many are in hand.
std::string count_word(int n);

// "a", "a and b", "a, b and c".
std::string spoken_list(const std::vector<std::string>& items);

}  // namespace game::queries
