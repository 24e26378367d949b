// The saved-game file and the move-list text: plain logic, no wx.
//
// A saved game is a JSON array of six values, in this order: the variant tag,
// the position as FEN, the player's captured pieces, the computer's captured
// pieces (each piece a one-letter FEN text such as "n" or "P"), the player's
// colour (true for white) and the move list (an array of texts). A file of the
// first five values is also read; its move list is then absent. A game
// under the crazyhouse drop rule Move adds a seventh value, "move"; files
// without it (every older one) are games of the rule Placement, and a
// Placement game is written as before, six values, for older programs to read.
// A game on a clock adds an eighth value (after the drop rule, then always
// written): {"initial": ms, "increment": ms, "white": ms, "black": ms}, the
// time control and what each side has left; a file without it is a game
// without a clock.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"
#include "game/clock/time_control.h"
#include "game/shell/options.h"

namespace game {

// The clocks of a saved game.
struct SavedClock {
  clock::TimeControl control{};
  std::chrono::milliseconds white{0}, black{0};  // what each side has left
  bool operator==(const SavedClock&) const = default;
};

// The longest a clock may hold in a saved game: a long game's increments
// stay far below it.
inline constexpr std::chrono::hours LONGEST_SAVED_CLOCK{100};

struct SavedGame {
  std::string tag;  // variant tag, a row of the table in game/shell/variants.h
  chess::Board board;
  std::vector<chess::Piece> pieces;                   // the player's captured pieces (the opponent's colour)
  std::vector<chess::Piece> aipieces;                 // the computer's captured pieces (the player's colour)
  bool wantturn = true;                               // the player's colour: true for white
  std::optional<std::vector<std::string>> move_list;  // absent in a five-value file
  DropRule drops = DropRule::Placement;               // the game's crazyhouse drop rule
  std::optional<SavedClock> clock{};                  // nothing: a game without a clock
};

// Files larger than this are refused unread.
inline constexpr std::size_t MAX_SAVED_GAME_BYTES = std::size_t(1) << 20;

// The file's bytes for a game: always six values (an absent move list is
// written as an empty one). Never throws on odd text: bytes that are not UTF-8
// are written as U+FFFD.
std::string saved_game_bytes(const SavedGame& game);
std::string saved_game_bytes(std::string_view tag, const chess::Board& board, const std::vector<chess::Piece>& pieces,
                             const std::vector<chess::Piece>& aipieces, bool wantturn,
                             const std::vector<std::string>& move_list, DropRule drops = DropRule::Placement,
                             const std::optional<SavedClock>& clock = std::nullopt);

// Reads and validates a whole file: an array of five, six or seven values of the
// right JSON types; a known variant tag; a FEN that the tag's variant reads
// leniently (as Chess960 for a Chess960 tag); pieces that are FEN letters; move-list entries
// that are texts without control characters; a drop rule "placement" or
// "move" (crazyhouse only); clocks within the limits a new game offers
// (1 to 180 minutes, 0 to 60 seconds a move) with each side's time from 0 to
// LONGEST_SAVED_CLOCK, in whole milliseconds; at most MAX_SAVED_GAME_BYTES.
// In crazyhouse the lists must agree with the FEN's pockets: `pieces` holds
// the opponent's pieces, exactly the player's pocket by type, and `aipieces`
// the player's pieces, exactly the computer's pocket. Anything else gives
// nothing, with the reason in *why. Never throws.
std::optional<SavedGame> read_saved_game(std::string_view bytes, std::string* why = nullptr);

// The move list as text: "1: entry", "2: entry", ..., each line ended by the
// platform's line ending (CR LF on Windows, LF elsewhere); empty for no moves.
std::string move_list_text(const std::vector<std::string>& move_list);

// The platform's text line ending.
#ifdef _WIN32
inline constexpr std::string_view LINE_END = "\r\n";
#else
inline constexpr std::string_view LINE_END = "\n";
#endif

}  // namespace game
