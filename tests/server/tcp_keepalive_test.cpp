/*
 * Opens an unconnected TCP socket, runs keep_alive on it and compares its options before and
 * after.
 */
#include "server/tcp_keepalive.h"

#include <gtest/gtest.h>

using namespace server;

// The options as the kernel holds them on a real socket.
TEST(TcpKeepalive, SetOnTheSocket) {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.open(asio::ip::tcp::v4());
  asio::socket_base::keep_alive before;
  socket.get_option(before);
  EXPECT_FALSE(before.value());
  keep_alive(socket);
  asio::socket_base::keep_alive after;
  socket.get_option(after);
  EXPECT_TRUE(after.value());
#if defined(TCP_KEEPIDLE)
  // Idle for 60 seconds, then six probes 20 seconds apart: a vanished peer is noticed after about
  // 60 + 6 * 20 = 180 seconds.
  const std::pair<int, int> expected[] = {{TCP_KEEPIDLE, 60}, {TCP_KEEPINTVL, 20}, {TCP_KEEPCNT, 6}};
  for (auto [name, value] : expected) {
    int got = 0;
    socklen_t size = sizeof got;
    ASSERT_EQ(::getsockopt(socket.native_handle(), IPPROTO_TCP, name, &got, &size), 0);
    EXPECT_EQ(got, value) << name;
  }
#endif
}
