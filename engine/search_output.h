// The lines a search writes to the GUI: one "info" per finished depth and
// the closing "bestmove".
#pragma once

#include <string>

#include "chess/position.h"
#include "tables/search.h"

namespace engine {

// "info depth D score cp S|mate M nodes N nps R time T pv m1 m2 ..."
std::string info_line(const chess::Position& root, const tables::SearchReport& report);

// "bestmove m": promotions carry their letter, drops read "N@f3", and no move
// at all reads "0000".
std::string bestmove_line(const chess::Position& root, chess::Move best);

}  // namespace engine
