// Every line the game sends to the game server, written in one place beside
// server_message, which reads what comes back. Lines for the friend start
// "send <kind>|" and arrive at the friend as "<kind>|..." messages; each line
// ends in a line feed.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "chess/types.h"
#include "game/shell/options.h"

namespace game {

// For the friend: words to speak and a sound cue to play.
std::string speak_line(std::string_view text);
std::string play_line(std::string_view cue);
// The player's move as UCI names its squares ("send move|e2|e4\n"); a
// promotion letter, if any, is left off. A drop played as a move keeps its
// piece: "send move|N@|f3\n".
std::string move_line(std::string_view uci);
// A square emptied (by its number 0-63), and a piece put on a file and rank
// (0-7) by its FEN letter.
std::string remove_line(chess::Square square);
std::string set_line(int file, int rank, chess::Piece piece);
// The host's line for its friend: "send board|black|<tag>\n" when the host
// plays white, else "send board|white|<tag>\n"; a Chess960 game adds its start
// position number ("send board|white|960|518\n"). A game under the drop rule
// Move adds "move" after those ("send board|white|crazyhouse|move\n"); under
// Placement, the rule of every older client, the line is as it always was.
// Older readers take no more fields than their variant's, so they still read it.
std::string board_line(bool host_plays_white, std::string_view tag, std::optional<int> chess960_number = std::nullopt,
                       DropRule drops = DropRule::Placement);

// The player has resigned, as the colour they play: "send resign|white\n".
// A kind older clients do not know, so they skip it (the friend hears of the
// resignation in speak and play lines sent before it).
std::string resign_line(chess::Color resigned);

// Taking back, online. The player asks to go back to the start of their
// last turn, named by the number of moves the board's history had then
// ("send takeback|ask|12\n"), which both sides' histories agree on whatever
// crosses the question on the wire; the friend answers "send takeback|yes|12\n"
// (and has gone back there) or "send takeback|no\n"; and the asker, back
// there too, says "send takeback|done|12\n", after which the friend takes
// its lines as the game's again (those sent before the answer arrived were
// of moves taken back). Kinds older clients skip.
std::string takeback_ask_line(std::size_t point);
std::string takeback_yes_line(std::size_t point);
std::string takeback_no_line();
std::string takeback_done_line(std::size_t point);

// A draw offered ("send draw|offer\n") and the friend's answer
// ("send draw|yes\n", "send draw|no\n"). Kinds older clients skip.
std::string draw_offer_line();
std::string draw_answer_line(bool agreed);

// The clocks, online: the host's time control, sent before the board line
// ("send timecontrol|300000|3000\n": the initial time and the increment, in
// milliseconds); the mover's time left, sent before its move line
// ("send clock|287500\n"); and the side whose own clock reached zero
// ("send timeup|white\n"). Kinds older clients skip.
std::string time_control_line(std::chrono::milliseconds initial, std::chrono::milliseconds increment);
std::string clock_line(std::chrono::milliseconds remaining);
std::string time_up_line(chess::Color flagged);

// For the server itself: the greeting on connecting, a new game, joining a
// game by its code, asking for the code again, and leaving the game.
std::string hello_line();
std::string new_game_line();
std::string join_line(std::string_view code);
std::string code_line();
std::string quit_line();

}  // namespace game
