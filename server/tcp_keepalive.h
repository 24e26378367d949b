// TCP keepalive with times short enough to find a peer that vanished without
// a reset (a machine switched off, a network gone) within minutes, not hours.
// Header-only: the server and the game's client both set it on their Asio sockets.
#pragma once
#include <asio.hpp>

namespace server {

// A socket option of IPPROTO_TCP holding an int.
template <int Name>
struct TcpIntOption {
  int value;
  template <typename Protocol>
  int level(const Protocol&) const {
    return IPPROTO_TCP;
  }
  template <typename Protocol>
  int name(const Protocol&) const {
    return Name;
  }
  template <typename Protocol>
  const int* data(const Protocol&) const {
    return &value;
  }
  template <typename Protocol>
  std::size_t size(const Protocol&) const {
    return sizeof value;
  }
};

// Silent for 60 s, then a probe every 20 s; 6 unanswered probes end the
// connection: a dead peer is found 3 minutes after its last word.
template <typename Socket>
void keep_alive(Socket& socket) {
  asio::error_code ignored;
  socket.set_option(asio::socket_base::keep_alive(true), ignored);
#if defined(TCP_KEEPIDLE) && defined(TCP_KEEPINTVL) && defined(TCP_KEEPCNT)
  socket.set_option(TcpIntOption<TCP_KEEPIDLE>{60}, ignored);
  socket.set_option(TcpIntOption<TCP_KEEPINTVL>{20}, ignored);
  socket.set_option(TcpIntOption<TCP_KEEPCNT>{6}, ignored);
#endif
}

}  // namespace server
