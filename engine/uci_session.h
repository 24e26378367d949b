// The UCI conversation of velkaro-engine: reads one command line at a time and
// writes the answers. Bad input gets an "info string" line and is otherwise ignored.
#pragma once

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
  const chess::Position& position() const { return pos_; }

 private:
  void info(const std::string& text);
  void cmd_uci();
  void cmd_setoption(const std::vector<std::string_view>& words);
  void cmd_position(const std::vector<std::string_view>& words);
  void cmd_go(const std::vector<std::string_view>& words);
  void reset_position();

  std::ostream& out_;
  int max_perft_depth_;
  chess::Variant variant_ = chess::Variant::Standard;
  bool chess960_ = false;
  chess::Position pos_;
};

}  // namespace engine
