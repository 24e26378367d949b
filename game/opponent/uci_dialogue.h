// What the game says to a UCI engine and how it reads the answers, as plain
// functions of text and boards: the options an engine offers, the lines that
// set it up for a game, the position it is given and the move it answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"

namespace game {

// The engine's own Skill Level option and its range.
struct SkillOption {
  std::string name;  // as the engine spells it
  int min = 0, max = 0;
};

// What an engine offered in its reply to "uci".
struct OfferedOptions {
  std::string variant_option;         // its spelling of UCI_Variant; empty when not offered
  std::vector<std::string> variants;  // the values UCI_Variant takes
  std::string chess960_option;        // its spelling of UCI_Chess960; empty when not offered
  std::optional<SkillOption> skill;
};

// Reads one line of the reply to "uci" into `offered`; true when it is "uciok".
bool read_uci_reply_line(std::string_view line, OfferedOptions& offered);

// The game an engine is asked to play: the UCI_Variant value and whether the
// start position is a Chess960 one.
struct UciGame {
  std::string variant = "chess";
  bool chess960 = false;
  bool operator==(const UciGame&) const = default;
};
// From the variant tag the game keeps (a row of the table in
// game/shell/variants.h); nothing for an unknown tag.
std::optional<UciGame> uci_game_for_tag(std::string_view tag);
UciGame uci_game_for_board(const chess::Board& board);

// The engine's Skill Level for the player's choice "10" ... "100": the
// choices spread evenly over [min, max], 10 at min and 100 at max, rounded to
// the nearest level (halves upwards). Nothing for "not set" or any other text.
std::optional<int> skill_level(std::string_view choice, const SkillOption& skill);

// The setoption lines that prepare the engine for the game; nothing when the
// engine cannot play it (the variant or Chess960 is not among its options).
std::optional<std::vector<std::string>> setoption_lines(const OfferedOptions& offered, const UciGame& game,
                                                        std::string_view skill_choice);

// "position fen <FEN> moves ...": the board's latest run of moves from its
// start or its last edit (see Board::setup_position), castling written as the
// library writes it for the board's kind of game.
std::string position_command(const chess::Board& board);

// The answer to a "go", read against the board it was asked for.
struct BestMove {
  enum class Kind { Move, NoMove, Illegal };
  Kind kind = Kind::NoMove;
  chess::Move move;  // legal in the board, when kind is Move
};
// Whether the line is a "bestmove" line at all.
bool is_bestmove_line(std::string_view line);
// NoMove: "bestmove" alone, "(none)" or "0000". Illegal: any other text that
// is not a legal move of the board.
BestMove read_bestmove(std::string_view line, const chess::Board& board);

// A score an engine reports, from the side to move's point of view:
// centipawns, or a mate in `value` moves (negative: the side to move is
// mated; 0: it is mated already).
struct EngineScore {
  enum class Kind { Centipawns, Mate };
  Kind kind = Kind::Centipawns;
  int value = 0;
  EngineScore for_other_side() const { return {kind, -value}; }
  bool operator==(const EngineScore&) const = default;
};
// The score of an "info" line: "score cp N" or "score mate N". Nothing for
// any other line, a bound ("lowerbound"/"upperbound": the search is still
// looking, an exact score follows), a line of a second or later principal
// variation ("multipv 2"), or a number that does not read.
std::optional<EngineScore> read_info_score(std::string_view line);

}  // namespace game
