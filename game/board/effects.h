// What a board command does for the player and the friend, in the order it
// happens: speech, sound cues and lines for the game server.
#pragma once

#include <string>

namespace game {

class Effects {
 public:
  virtual ~Effects() = default;
  virtual void speak(const std::string& text) = 0;
  virtual void play(const std::string& cue) = 0;
  // One whole line for the game server, line feed included.
  virtual void send(const std::string& line) = 0;
};

// The real outputs: speak(), play() and the connection in g.socket (a line
// with no connection, or after it has failed, goes nowhere).
class LiveEffects : public Effects {
 public:
  void speak(const std::string& text) override;
  void play(const std::string& cue) override;
  void send(const std::string& line) override;
};

}  // namespace game
