/*
 * Builds the text of each line sent to the server. Lines meant for the friend go through
 * friend_line, which adds the "send " prefix, the kind and the line feed; the server's own
 * commands are written out whole. The functions keep no state and send nothing: the caller passes
 * the result to the link.
 */
#include "game/online/server_lines.h"

#include <string>

namespace game {

namespace {

// The rest is copied without escaping, so it must hold no line feed, which would end the line
// early.
std::string friend_line(std::string_view kind, std::string_view rest) {
  std::string line = "send ";
  line += kind;
  line += '|';
  line += rest;
  line += '\n';
  return line;
}

const char* colour_word(chess::Color c) { return c == chess::WHITE ? "white" : "black"; }

}  // namespace

std::string speak_line(std::string_view text) { return friend_line("speak", text); }

std::string play_line(std::string_view cue) { return friend_line("play", cue); }

// A text shorter than two characters makes the second substr throw std::out_of_range.
std::string move_line(std::string_view uci) {
  return friend_line("move", std::string(uci.substr(0, 2)) + "|" + std::string(uci.substr(2, 2)));
}

std::string remove_line(chess::Square square) { return friend_line("remove", std::to_string(square)); }

std::string set_line(int file, int rank, chess::Piece piece) {
  return friend_line("set", std::to_string(file) + "|" + std::to_string(rank) + "|" + chess::piece_letter(piece));
}

std::string board_line(bool host_plays_white, std::string_view tag, std::optional<int> chess960_number,
                       DropRule drops) {
  // The colour is the friend's, so the opposite of the host's. Absent fields are left out, not
  // sent empty: true, "960", 518 and Move give "send board|black|960|518|move".
  std::string rest = std::string(host_plays_white ? "black" : "white") + "|" + std::string(tag);
  if (chess960_number) rest += "|" + std::to_string(*chess960_number);
  if (drops == DropRule::Move) rest += "|move";
  return friend_line("board", rest);
}

std::string resign_line(chess::Color resigned) { return friend_line("resign", colour_word(resigned)); }

std::string takeback_ask_line(std::size_t point) { return friend_line("takeback", "ask|" + std::to_string(point)); }
std::string takeback_yes_line(std::size_t point) { return friend_line("takeback", "yes|" + std::to_string(point)); }
// Carries no point, since only one question is open each way.
std::string takeback_no_line() { return friend_line("takeback", "no"); }
std::string takeback_done_line(std::size_t point) { return friend_line("takeback", "done|" + std::to_string(point)); }

std::string draw_offer_line() { return friend_line("draw", "offer"); }
std::string draw_answer_line(bool agreed) { return friend_line("draw", agreed ? "yes" : "no"); }

// Coarser durations convert to milliseconds on the call, so 90 seconds goes out as 90000.
std::string time_control_line(std::chrono::milliseconds initial, std::chrono::milliseconds increment) {
  return friend_line("timecontrol", std::to_string(initial.count()) + "|" + std::to_string(increment.count()));
}
std::string clock_line(std::chrono::milliseconds remaining) {
  return friend_line("clock", std::to_string(remaining.count()));
}
std::string time_up_line(chess::Color flagged) { return friend_line("timeup", colour_word(flagged)); }

std::string hello_line() { return "chess\n"; }
std::string new_game_line() { return "new\n"; }
std::string join_line(std::string_view code) { return "join " + std::string(code) + "\n"; }
std::string code_line() { return "code\n"; }
std::string quit_line() { return "quit\n"; }

}  // namespace game
