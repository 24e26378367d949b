/*
 * Makes the connection on the worker thread and leaves the result in the attempt, which the
 * window's timer polls.
 */
#include "game/online/online_session.h"

#include "game/online/server_address.h"
#include "game/online/server_lines.h"

namespace game {

void make_connection(ConnectAttempt& attempt, const ServerAddress& where) {
  auto link = where.tls ? TcpLink::connect_tls(where.host, where.port, where.cert_file)
                        : TcpLink::connect(where.host, where.port);
  const bool ok = link && link->send(hello_line());
  if (ok) {
    std::lock_guard<std::mutex> lock(attempt.mutex);
    attempt.link = std::move(link);
  }
  // Stored last with release: whoever loads 1 with acquire finds the link already in place.
  attempt.show_me.store(ok ? 1 : 2, std::memory_order_release);
}

}  // namespace game
