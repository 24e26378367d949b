// The shared game state g: one process-wide record that every screen reads
// and writes directly.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chess/board.h"
#include "chess/pgn.h"
#include "chess/polyglot.h"
#include "game/analysis/game_analysis.h"
#include "game/board/move_record.h"
#include "game/board/turn_start.h"
#include "game/clock/clock_in_play.h"
#include "game/clock/time_source.h"
#include "game/online/server_link.h"
#include "game/shell/options.h"
#include "game/shell/variants.h"

namespace game {

// An engine choice: name ("standard" is the built-in search), skill level
// ("not set" or "10" ... "100"; the built-in search's "not set" or "Level 1."
// ... "Level 8."), search depth, path of the engine program.
struct EngineRecord {
  std::string name;
  std::string skill;
  int depth = 2;
  std::string path;
  bool operator==(const EngineRecord&) const = default;
};
EngineRecord builtin_engine();

// The picked-up piece: square number, file and rank.
struct Source {
  int square = 0, file = 0, rank = 0;
};

// The colour of the player whose flag wantturn is (true: white).
inline chess::Color player_colour(bool wantturn) { return wantturn ? chess::WHITE : chess::BLACK; }

// The position looked back at: the one the game's first `moves` moves led
// to. The position the last of them was played from (the start, for none)
// and that move tell whether the game still holds them: a takeback and new
// moves may have replaced them.
struct LookedAt {
  std::size_t moves = 0;
  chess::Board board;
  std::uint64_t played_from = 0;
  chess::Move move;
};

// A game that is over but stays on the board (a finished game loaded to look
// back through): its result and how it ended, as PGN says them.
struct FinishedGame {
  std::string result;       // "1-0", "0-1" or "1/2-1/2"
  std::string termination;  // "Normal", "Time forfeit", ...
};

struct SharedState {
  chess::Board board;
  // The position the game started from (or was loaded in), which its moves
  // and placements in move_records were played from.
  chess::Position game_start = chess::Position::start(chess::Variant::Standard);
  // The tags of a game loaded from PGN, which its export writes again; empty otherwise.
  chess::pgn::Tags loaded_tags;
  // Nothing while the game goes on.
  std::optional<FinishedGame> finished;
  std::string gamemode{standard_tag()};                 // variant tag
  std::string mode = "offline";                         // "offline" or "online"
  bool wantturn = true;                                 // the player's colour: true for white
  std::optional<Source> source;                         // nothing picked up
  int x = 0, y = 0;                                     // board cursor: file and rank
  std::array<std::array<std::string, 8>, 8> squares{};  // colour name by file and rank
  std::vector<std::string> move_stack;
  // Beside the history, each move and placement played since the game
  // started or was loaded, to say again in any style (P); the first
  // `loaded_entries` of move_stack came from a saved game and have none.
  std::vector<MoveRecord> move_records;
  std::size_t loaded_entries = 0;
  std::vector<chess::Piece> pieces;    // the player's captured pieces, for drops
  std::vector<chess::Piece> aipieces;  // the computer's
  int droppedpiece = 0;
  DropRule drop_rule = DropRule::Placement;  // the rule of the game in play (crazyhouse)
  std::array<int, 2> lastmove{0, 0};
  // The start of each turn the player has played, the latest last: what
  // taking back restores (game/board/takeback.h).
  std::vector<TurnStart> turn_starts;
  // Looking back through the game (game/board/review.h); nothing in the present.
  std::optional<LookedAt> looking_at;
  // The review of the game (game/analysis/game_review.h): the latest finished
  // analysis, nothing before one; and the number of the game's moves at each
  // hint the player asked for (H).
  std::optional<GameAnalysis> analysis;
  std::vector<std::size_t> hints_at;
  std::unique_ptr<ServerLink> socket;  // the connection to the game server, online
  // The clocks of the game in play; nothing in a game without a clock.
  std::unique_ptr<clock::ClockInPlay> clock;
  // Where the clocks read the time: the steady clock, or a test's own.
  const clock::TimeSource* time_source = &clock::steady_time();
  EngineRecord chessengine = builtin_engine();
  std::vector<EngineRecord> chessengines{builtin_engine()};
  std::optional<chess::polyglot::Book> mem;  // the opening book
  GameOptions options;
  std::string settings_document;  // the settings file as read at start, whose unknown entries are written back
  std::string version;

  chess::Color player_colour() const { return game::player_colour(wantturn); }
};

extern SharedState g;

}  // namespace game
