// A connection to the game server over TCP, or TLS over it: lines go out
// whole; reads never wait. TCP keepalive finds a server gone without a word.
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
  // The same over TLS, the server's certificate verified for `host` against
  // `cert_file` (PEM), or the system's store when it is empty. Nothing in a
  // build without TLS (where OpenSSL is not to be had).
  static std::unique_ptr<TcpLink> connect_tls(const std::string& host, unsigned short port,
                                              const std::string& cert_file,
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
