// A connection to the game server over TCP: lines go out whole; reads never
// wait.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "game/online/server_link.h"

namespace game {

class TcpLink : public ServerLink {
 public:
  // Connects to host:port, trying each address the name resolves to, within
  // `patience`; nothing when no connection can be made.
  static std::unique_ptr<TcpLink> connect(const std::string& host, unsigned short port,
                                          std::chrono::milliseconds patience = std::chrono::seconds(10));
  ~TcpLink() override;
  bool send(std::string_view bytes) override;
  Received receive(std::string& into, std::size_t max) override;
  bool failed() const override { return failed_; }

 private:
  struct Socket;
  explicit TcpLink(std::unique_ptr<Socket> socket);
  std::unique_ptr<Socket> socket_;
  bool failed_ = false;
};

}  // namespace game
