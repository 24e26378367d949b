#include "game/online/tcp_link.h"

#include <asio.hpp>

namespace game {

struct TcpLink::Socket {
  asio::io_context io;
  asio::ip::tcp::socket socket{io};
};

TcpLink::TcpLink(std::unique_ptr<Socket> socket) : socket_(std::move(socket)) {}

TcpLink::~TcpLink() {
  asio::error_code ignored;
  socket_->socket.close(ignored);
}

std::unique_ptr<TcpLink> TcpLink::connect(const std::string& host, unsigned short port) {
  auto s = std::make_unique<Socket>();
  asio::error_code error;
  asio::ip::tcp::resolver resolver(s->io);
  const auto endpoints = resolver.resolve(host, std::to_string(port), error);
  if (error) return nullptr;
  asio::connect(s->socket, endpoints, error);
  if (error) return nullptr;
  return std::unique_ptr<TcpLink>(new TcpLink(std::move(s)));
}

bool TcpLink::send(std::string_view bytes) {
  if (failed_) return false;
  asio::error_code error;
  asio::write(socket_->socket, asio::buffer(bytes.data(), bytes.size()), error);
  if (error) failed_ = true;
  return !failed_;
}

}  // namespace game
