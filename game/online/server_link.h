// The connection to the game server as the game sees it: whole lines out,
// whatever has arrived in. The socket behind it is online play's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

enum class Received {
  Data,     // bytes were appended
  Nothing,  // nothing waiting yet
  Closed,   // the server closed the connection, or it failed
};

class ServerLink {
 public:
  virtual ~ServerLink() = default;
  // Sends the bytes whole; false when the connection has failed. After a
  // failure the link stays failed and later sends do nothing.
  virtual bool send(std::string_view bytes) = 0;
  // Appends up to `max` bytes that have arrived, without waiting.
  virtual Received receive(std::string& into, std::size_t max) {
    (void)into;
    (void)max;
    return Received::Nothing;
  }
  // A send or a read has failed: the connection is lost.
  virtual bool failed() const { return false; }
};

}  // namespace game
