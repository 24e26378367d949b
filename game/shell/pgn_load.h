// A game read from a PGN file, put in play: plain logic on the shared state,
// no wx. The game goes on from its last position in its variant with its
// whole history, so the reading and looking-back keys know every move.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chess/pgn.h"
#include "game/shell/game_start.h"
#include "game/shell/state.h"

namespace game {

// Everything the shared state takes from the game.
struct PgnInPlay {
  NewGame game;  // the board with every move played; the player plays the side to move
  chess::Position start = chess::Position::start(chess::Variant::Standard);
  std::vector<std::string> history;  // the history entries of its moves and placements
  std::vector<MoveRecord> records;
  std::vector<chess::Piece> pieces, aipieces;  // crazyhouse: the pockets as the game's lists
  std::array<int, 2> lastmove{0, 0};
  // On a clock: what each side had left at its last clock comment (the full
  // time for a side without one).
  std::chrono::milliseconds white_left{0}, black_left{0};
  std::optional<FinishedGame> finished;  // a game that has ended goes on no further
  chess::pgn::Tags tags;
};

// The game put in play, or nothing with the reason in *why (a step its
// position cannot take). The crazyhouse drop rule is the game's own: a
// placement makes it Placement, a drop move Move, and neither leaves
// `chosen`. A game is finished when its result says so or its last position
// is over; it goes on with its clock when its TimeControl is one a new game
// could have.
std::optional<PgnInPlay> pgn_in_play(const chess::pgn::Game& game, DropRule chosen, std::string* why = nullptr);

// The game a file's list entry stands for, read from the file's text alone
// and put in play; nothing, with what the player is told in *why, when it
// cannot be read (the reader's failure, its game counted in the whole file)
// or played on.
std::optional<PgnInPlay> summary_in_play(std::string_view text, const chess::pgn::Summary& summary, DropRule chosen,
                                         std::string* why);

// What the player is told of a file without a game.
inline constexpr const char* NO_GAME_IN_FILE = "This file holds no game.";

// Puts the game in s as start_game does, then its history and the rest.
void put_in_play(SharedState& s, PgnInPlay game);

// A game's entry in the list of a file's games: "White against Black, Date, Result.".
std::string summary_entry(const chess::pgn::Summary& summary);

}  // namespace game
