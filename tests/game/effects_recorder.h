// Records what a board command does, in order: "say ...", "play ...", or the
// line sent to the game server.
#pragma once

#include <string>
#include <vector>

#include "game/board/effects.h"

struct Recorder : game::Effects {
  std::vector<std::string> all, said, played, sent;
  void speak(const std::string& t) override { all.push_back("say " + t), said.push_back(t); }
  void play(const std::string& c) override { all.push_back("play " + c), played.push_back(c); }
  void send(const std::string& l) override { all.push_back(l), sent.push_back(l); }
  void clear() { all.clear(), said.clear(), played.clear(), sent.clear(); }
};
