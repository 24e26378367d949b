// Games in Portable Game Notation (PGN): the writer of one game, the reader of
// a file of any number of them, and a quick read of their tags alone.
//
// A game is its start position and its steps: the moves (drops included) and
// the pieces put on the board between moves by the game's own crazyhouse rule,
// which are no chess move. A placement is written as a comment holding the
// piece, its square and the position after it, "{placed N@c3: <FEN>}" (the
// piece's FEN letter says its colour), and read back as the placement it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chess/board.h"

namespace chess::pgn {

// Tags in their order: name and value, the value unescaped.
using Tags = std::vector<std::pair<std::string, std::string>>;

// The value of the first tag of that name; nothing when there is none.
std::optional<std::string> tag_value(const Tags& tags, std::string_view name);

struct Step {
  enum Kind { Move, Placement } kind = Move;
  chess::Move move;        // Move: the move as the rules library gives it
  Piece piece = NO_PIECE;  // Placement: the piece put and its square
  Square square = SQ_NONE;
  std::string comment;  // written after the step; empty for none
  static Step of(chess::Move m, std::string comment = {}) { return {Move, m, NO_PIECE, SQ_NONE, std::move(comment)}; }
  static Step placed(Piece p, Square s, std::string comment = {}) {
    return {Placement, chess::Move(), p, s, std::move(comment)};
  }
  bool operator==(const Step&) const = default;
};

struct Game {
  Position start = Position::start(Variant::Standard);  // with its variant and Chess960 flag
  std::vector<Step> steps;
  std::string comment;  // before the first step; empty for none
  // The tags the writer writes (the Seven Tag Roster's values, Termination,
  // TimeControl and any others), and every tag the reader read. The writer
  // sets Variant, SetUp and FEN itself from `start`, and Result from `result`.
  Tags tags;
  std::string result = "*";  // "1-0", "0-1", "1/2-1/2" or "*"
};

// --- values of tags and comments

// "2027.01.03"; a part given as 0 is unknown ("????.01.??").
std::string date_value(int year, int month, int day);
// The TimeControl value of a clock: "300+3" (seconds, seconds added a move).
std::string time_control_value(int base_seconds, int increment_seconds);
inline constexpr std::string_view NO_CLOCK = "-";  // TimeControl of a game without a clock
// A clock comment as the major servers write it: "[%clk 0:04:12]" (whole seconds, rounded down).
std::string clock_comment(long long milliseconds);
// The time of the first "[%clk H:MM:SS]" (fractions of a second read too) in a comment.
std::optional<long long> clock_in_comment(std::string_view comment);
// The result of a finished game; "*" while it goes on.
std::string result_text(Outcome outcome);

// The Variant value of a variant: the major server's names, and "Suicide" for
// our suicide (whose stalemate goes to the side with fewer pieces, unlike the
// server's "Antichess", where the stalemated side wins).
const char* variant_name(Variant v, bool chess960);
// The variant a Variant value names (in any case; an absent tag is standard
// chess), or nothing with the reason in words.
struct NamedVariant {
  Variant variant = Variant::Standard;
  bool chess960 = false;
};
std::optional<NamedVariant> variant_named(std::string_view name, std::string* why = nullptr);

// The game played out on a board from its start, for play to go on from
// its end with the whole history (repetitions count the positions before);
// nothing, with the reason in *why, at a step the position cannot take.
std::optional<Board> replay(const Game& game, std::string* why = nullptr);

// --- writing

// The game in PGN's export form: tags one a line (the roster in order, then
// Termination, Variant, SetUp and FEN when the start is not the variant's own
// or the variant is Chess960, horde or racing kings, TimeControl, then the
// other tags in their order), a blank line, the movetext in lines of at most
// 79 characters, and a blank line. A step the position cannot take ends the
// movetext there with a comment saying so, the result "*", and the reason in
// *why; the steps before it are written.
std::string write_game(const Game& game, std::string* why = nullptr);

// --- reading

// Why a game could not be read: where and what.
struct Failure {
  int move_number = 0;  // the full move number where it failed; 0 in the tags
  Color side = WHITE;   // the side to move there
  std::string token;    // the move or text refused; empty when none
  std::string reason;   // in words
};

struct ReadGame {
  std::size_t index = 0;                               // 0 for the file's first game
  std::size_t begin = 0, end = 0;                      // its bytes in the text
  Game game;                                           // on failure: the tags and steps read before it
  Position last = Position::start(Variant::Standard);  // the position after the last step read
  std::optional<Failure> failure;
};

// Every game of a PGN text. Tags in any order; movetext with comments ({...}
// and ; to the end of the line), NAGs ($1, !, ?, !!, ...), variations (...)
// skipped however nested, move numbers and results; lines starting with % are
// skipped. Moves are SAN as programs write it, read strictly against the
// position of the variant the Variant tag names, from SetUp/FEN when given.
// A bad game gives its failure and reading goes on with the next.
std::vector<ReadGame> read_games(std::string_view text);

// The failure in a sentence: "Game 3, move 12 for black, Nf9: ..." (games counted from 1).
std::string failure_text(const ReadGame& game);

// The tags of every game and where it lies, without replaying its moves:
// for a list to choose from. `failure` holds what is wrong with its tags or
// the shape of its movetext; a game listed may still fail in its moves.
struct Summary {
  std::size_t index = 0;
  std::size_t begin = 0, end = 0;  // read_games(text.substr(begin, end - begin)) reads just it
  Tags tags;
  std::optional<std::string> failure;
};
std::vector<Summary> read_summaries(std::string_view text);

}  // namespace chess::pgn
