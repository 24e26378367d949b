/*
 * Carries bytes to and from the game server over one asio socket. connect resolves the name,
 * connects and makes the socket non-blocking, which send and receive both build on. Any socket
 * error other than "would block" sets failed_, after which both methods refuse at once.
 */
#include "game/online/tcp_link.h"

#include <asio.hpp>

namespace game {

// io is declared first so that it outlives the socket, which uses it.
struct TcpLink::Socket {
  asio::io_context io;
  asio::ip::tcp::socket socket{io};
};

TcpLink::TcpLink(std::unique_ptr<Socket> socket) : socket_(std::move(socket)) {}

TcpLink::~TcpLink() {
  asio::error_code ignored;
  socket_->socket.close(ignored);
}

std::unique_ptr<TcpLink> TcpLink::connect(const std::string& host, unsigned short port,
                                          std::chrono::milliseconds patience) {
  auto s = std::make_unique<Socket>();
  asio::error_code error;
  asio::ip::tcp::resolver resolver(s->io);
  const auto endpoints = resolver.resolve(host, std::to_string(port), error);
  if (error) return nullptr;
  // Asynchronously, so that a server that never answers costs `patience`, not
  // the system's time-out of minutes.
  bool done = false;
  asio::async_connect(s->socket, endpoints, [&](const asio::error_code& ec, const asio::ip::tcp::endpoint&) {
    error = ec;
    done = true;
  });
  // Returns once the handler has run; if patience runs out first, done is still false.
  s->io.run_for(patience);
  if (!done || error) return nullptr;
  s->socket.set_option(asio::ip::tcp::no_delay(true), error);
  // Reads poll; sends wait for room themselves (see send).
  s->socket.non_blocking(true, error);
  if (error) return nullptr;
  return std::unique_ptr<TcpLink>(new TcpLink(std::move(s)));
}

bool TcpLink::send(std::string_view bytes) {
  if (failed_) return false;
  auto& socket = socket_->socket;
  while (!bytes.empty()) {
    asio::error_code error;
    const std::size_t sent = socket.write_some(asio::buffer(bytes.data(), bytes.size()), error);
    if (error == asio::error::would_block || error == asio::error::try_again) {
      socket.wait(asio::ip::tcp::socket::wait_write, error);
      if (error) failed_ = true;
    } else if (error) {
      failed_ = true;
    }
    if (failed_) return false;
    // A write may take only part: with 60 of 100 bytes sent, the last 40 go round again.
    bytes.remove_prefix(sent);
  }
  return true;
}

Received TcpLink::receive(std::string& into, std::size_t max) {
  if (failed_) return Received::Closed;
  const std::size_t before = into.size();
  // Room for max bytes is added, then cut back to what arrived: 5 bytes held, max 10 and 3 read
  // gives 15, then 8. An error restores the old length.
  into.resize(before + max);
  asio::error_code error;
  const std::size_t n = socket_->socket.read_some(asio::buffer(into.data() + before, max), error);
  into.resize(before + (error ? 0 : n));
  if (error == asio::error::would_block || error == asio::error::try_again) return Received::Nothing;
  if (error) {  // end of stream included
    failed_ = true;
    return Received::Closed;
  }
  return n > 0 ? Received::Data : Received::Nothing;
}

}  // namespace game
