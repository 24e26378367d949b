// A connection to the game server over TCP: lines go out whole, with a
// blocking send. Opening it and reading from it belong to online play.
#pragma once

#include <memory>
#include <string>

#include "game/online/server_link.h"

namespace game {

class TcpLink : public ServerLink {
 public:
  // Connects to host:port; nothing when the connection cannot be made.
  static std::unique_ptr<TcpLink> connect(const std::string& host, unsigned short port);
  ~TcpLink() override;
  bool send(std::string_view bytes) override;
  bool failed() const { return failed_; }

 private:
  struct Socket;
  explicit TcpLink(std::unique_ptr<Socket> socket);
  std::unique_ptr<Socket> socket_;
  bool failed_ = false;
};

}  // namespace game
