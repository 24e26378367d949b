// Online play's state that the window keeps beyond g.socket: the connection
// being made on a worker thread, the bytes received and not yet handled, and
// the friend's move whose lines are still arriving.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "game/online/friend_clock.h"
#include "game/online/friend_messages.h"
#include "game/online/friend_offers.h"
#include "game/online/keepalive.h"
#include "game/online/receive_buffer.h"
#include "game/online/tcp_link.h"

namespace game {

// One attempt to connect. The worker holds it too, so a window that goes
// away while the connection is still being made leaves the worker nothing
// dangling: the link it makes is then simply dropped.
struct ConnectAttempt {
  std::atomic<int> show_me{0};  // 0 connecting, 1 connected, 2 failed; written last by the worker
  std::mutex mutex;             // guards link
  std::unique_ptr<TcpLink> link;
};

struct OnlineSession {
  std::shared_ptr<ConnectAttempt> attempt;
  ReceiveBuffer recv;
  FriendMoveState friend_move;
  OfferState offers;        // the questions the players ask each other
  FriendClockState clocks;  // what the friend's lines tell of the clocks
  bool choosing = false;    // the host is choosing variant and colour
  Keepalive keepalive{keepalive_interval()};
};

}  // namespace game

namespace game {

struct ServerAddress;

// The worker's whole job: connect, send the greeting, hand the link over,
// then say how it went.
void make_connection(ConnectAttempt& attempt, const ServerAddress& where);

}  // namespace game
