// The UCI conversation of velkaro-engine: reads one command line at a time and
// writes the answers. Bad input gets an "info string" line and is otherwise
// ignored, except a rejected "position": after it the session holds no
// position, and every "go" answers "bestmove 0000" until the next good one
// (or "ucinewgame", or a change of variant), so it never works on a game the
// GUI has left. Any "go" other than "go perft N" answers "bestmove 0000" too,
// so a GUI waiting for a move never hangs.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "chess/position.h"

namespace engine {

class UciSession {
 public:
  explicit UciSession(std::ostream& out, int max_perft_depth = 32);
  // Handles one line; returns false after "quit".
  bool handle(std::string_view line);
  // Empty after a rejected "position" command.
  const std::optional<chess::Position>& position() const { return pos_; }

 private:
  void info(const std::string& text);
  void cmd_uci();
  void cmd_setoption(const std::vector<std::string_view>& words);
  void cmd_position(const std::vector<std::string_view>& words);
  void cmd_go(const std::vector<std::string_view>& words);
  void reset_position();
  void no_position(const std::string& why);
  void no_move(const std::string& why);

  std::ostream& out_;
  int max_perft_depth_;
  chess::Variant variant_ = chess::Variant::Standard;
  bool chess960_ = false;
  std::optional<chess::Position> pos_;
};

}  // namespace engine
