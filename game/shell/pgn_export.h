// The game in play as a PGN game, for "Export the game as PGN.": plain
// logic on the shared state, no wx.
#pragma once

#include <string>

#include "chess/pgn.h"
#include "game/shell/state.h"

namespace game {

// The computer's name in a PGN: the engine's name and its level, "Velkaro
// (depth 2)" for the built-in engine, "Stockfish (skill 50)" for an engine
// with a skill level set, its depth otherwise.
std::string engine_player_name(const EngineRecord& engine);

// The Termination value: "Normal" for a game the rules have ended, "Time
// forfeit" for a flag that has fallen, "Unterminated" while the game goes on
// (or what a finished game loaded from a file said).
std::string termination_of(const SharedState& s);
// The Result value, by the same judge.
std::string result_of(const SharedState& s);

struct ExportDay {
  int year = 0, month = 0, day = 0;
};

// The game: the Seven Tag Roster (Event "Casual game", Site "Velkaro",
// today's date, Round "-", the player's name and the opponent's: the
// computer's engine, or "Friend" online), Termination and TimeControl;
// every move and placement from the game's start, with the mover's clock
// after it as a comment when the game has a clock. A game loaded from PGN
// keeps its own roster and other tags.
chess::pgn::Game game_as_pgn(const SharedState& s, const ExportDay& today);

// The name the save dialog suggests: "Velkaro 2027-01-03.pgn".
std::string pgn_file_name(const ExportDay& today);

}  // namespace game
