// Engine programs already installed where the game can find them (Debian's
// stockfish and fairy-stockfish), offered in the engine list without the
// player having to browse for them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/state.h"

namespace game {

// Folders searched after those of PATH: /usr/games, where Debian installs
// the engines and which is not on every user's PATH (root's, for one).
std::vector<std::filesystem::path> engine_folders();

// The engines found, Stockfish first, then Fairy-Stockfish, each as
// [name, "not set", 2, program]: the first executable file of the program's
// name in the folders of `search_path` (a PATH value), then in `folders`.
// Relative and empty PATH entries are passed over: they would name another
// program whenever the game's working folder changes.
std::vector<EngineRecord> find_installed_engines(const std::string& search_path,
                                                 const std::vector<std::filesystem::path>& folders);

// Adds each engine of `found` to `offered` unless an offered record already
// has its name or its program (a restored record, for one).
void offer_engines(std::vector<EngineRecord>& offered, const std::vector<EngineRecord>& found);

// The start-up step: the engines found through this process's PATH and
// engine_folders(), added to g.chessengines.
void offer_installed_engines();

}  // namespace game
