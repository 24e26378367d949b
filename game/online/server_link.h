// The connection to the game server as the game's commands see it: whole
// lines out. The socket behind it is online play's.
#pragma once

#include <string_view>

namespace game {

class ServerLink {
 public:
  virtual ~ServerLink() = default;
  // Sends the bytes whole; false when the connection has failed. After a
  // failure the link stays failed and later sends do nothing.
  virtual bool send(std::string_view bytes) = 0;
};

}  // namespace game
