// velkaro-server: the network side. Asio on one thread; every decision about
// games and messages is the Relay's.
#include <array>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <unordered_map>
#include <vector>

#include <asio.hpp>

#include "server/framing.h"
#include "server/nats_exchange.h"
#include "server/off_loop_exchange.h"
#include "server/options.h"
#include "server/registry.h"
#include "server/relay.h"
#include "server/shared_registry.h"

namespace server {
namespace {

using asio::ip::tcp;

struct Connection {
  // Its life, which only moves down this list.
  enum class Phase {
    Open,     // reading, and taking messages
    Closing,  // closes once its queue is written; takes no more messages
    TooSlow,  // its queue overflowed: a drop is on its way
    Closed,   // socket shut and forgotten; handlers still to come do nothing
  };
  // What its writing is doing: a flush and a write are never pending at once.
  enum class Output {
    Idle,
    FlushPosted,  // a flush is queued to write what this round of handlers sent
    Writing,      // a write is under way, carrying `in_flight` messages at the queue's front
  };
  Connection(PlayerId id_, tcp::socket s, std::size_t max_line)
      : id(id_), socket(std::move(s)), idle(socket.get_executor()), framer(max_line) {}
  PlayerId id;
  tcp::socket socket;
  asio::steady_timer idle;
  Clock::time_point last_activity = Clock::now();
  LineFramer framer;
  std::array<char, 16384> buffer;
  std::deque<std::string> queue;
  std::size_t queued = 0;
  std::size_t in_flight = 0;
  Phase phase = Phase::Open;
  Output output = Output::Idle;
};
using Phase = Connection::Phase;
using Output = Connection::Output;

class Server final : public Outbox {
 public:
  // With `shared` (and its `exchange`), the games are those of every node.
  Server(asio::io_context& io, const Options& options, GameRegistry& registry, SharedRegistry* shared = nullptr,
         NatsExchange* exchange = nullptr)
      : io_(io),
        options_(options),
        shared_(shared),
        exchange_(exchange),
        relay_(registry, *this, options.limits),
        signals_(io, SIGTERM, SIGINT),
        deadline_(io),
        beat_(io) {}

  // A note from another node (on this loop's thread).
  void note(const std::string& text) {
    if (!shared_) return;
    for (auto& delivery : shared_->receive(text)) send(delivery.to, std::move(delivery.wire));
  }

  void heard(const std::string& node) {
    if (shared_) shared_->heard(node, Clock::now());  // its own beats too: they show the link holds
  }

  // A join let through on another node counts against its address here too.
  void join_elsewhere(const std::string& node, const std::string& address) {
    if (!shared_ || node == shared_->node()) return;
    relay_.join_elsewhere(address, Clock::now());
    log("join from " + address + " counted (let through on node " + node + ")");
  }
  void join_counted(const std::string& address) override {
#ifdef VELKARO_WITH_NATS
    if (exchange_) exchange_->join_counted(address);
#else
    (void)address;
#endif
  }

  bool start() {
    std::error_code ec;
    tcp::acceptor v4(io_);
    v4.open(tcp::v4(), ec);
    if (!ec) v4.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) v4.bind({asio::ip::address_v4::any(), options_.port}, ec);
    if (!ec) v4.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
      std::cerr << "velkaro-server: cannot listen on port " << options_.port << ": " << ec.message() << "\n";
      return false;
    }
    auto port = v4.local_endpoint().port();
    acceptors_.push_back(std::move(v4));
    std::string families = "IPv4";
    tcp::acceptor v6(io_);
    v6.open(tcp::v6(), ec);
    if (!ec) v6.set_option(asio::ip::v6_only(true), ec);
    if (!ec) v6.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) v6.bind({asio::ip::address_v6::any(), port}, ec);
    if (!ec) v6.listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) {
      acceptors_.push_back(std::move(v6));
      families += " and IPv6";
    } else {
      log("IPv6 unavailable (" + ec.message() + "), serving IPv4 only");
    }
    log("listening on port " + std::to_string(port) + " (" + families + ")");
    for (auto& acceptor : acceptors_) accept(acceptor);
    signals_.async_wait([this](std::error_code e, int) {
      if (!e) stop();
    });
    if (shared_) {
      log("sharing games through NATS as node " + shared_->node());
      shared_->on_swept([this](std::size_t n) { log("codes of games on dead processes freed: " + std::to_string(n)); });
      beat();
    }
    return true;
  }

  void send(PlayerId to, std::string wire) override {
    auto it = connections_.find(to);
    if (it == connections_.end()) {
      if (shared_ && shared_->remote(to)) shared_->forward(to, wire);
      return;
    }
    auto conn = it->second;
    if (conn->phase != Phase::Open) return;
    conn->queued += wire.size();
    if (conn->queued > options_.max_queued_bytes) {
      // Dropped later, outside whatever the relay is doing now.
      conn->phase = Phase::TooSlow;
      // The message being written stays: the socket may still read its bytes
      // until the drop below closes it.
      const std::size_t kept = conn->output == Output::Writing ? conn->in_flight : 0;
      conn->queue.erase(conn->queue.begin() + std::ptrdiff_t(kept), conn->queue.end());
      asio::post(io_, [this, conn] { drop(conn, "too slow to read its messages"); });
      return;
    }
    conn->queue.push_back(std::move(wire));
    // One write for everything sent while handling the same input (a move's
    // burst of lines), rather than a system call per message.
    if (conn->output == Output::Idle) {
      conn->output = Output::FlushPosted;
      asio::post(io_, [this, conn] {
        conn->output = Output::Idle;
        if (conn->phase == Phase::Closed) return;
        if (!conn->queue.empty())
          write(conn);
        else if (conn->phase != Phase::Open)
          drop(conn, stopping_ ? "server shutting down" : "closed by the server");
      });
    }
  }

  void close(PlayerId who) override {
    auto it = connections_.find(who);
    if (it == connections_.end()) return;
    auto conn = it->second;
    if (conn->phase == Phase::Open) conn->phase = Phase::Closing;
    if (conn->output == Output::Idle) asio::post(io_, [this, conn] { drop(conn, "closed by the server"); });
  }

  void log(std::string line) override { std::cout << line << std::endl; }

 private:
  void accept(tcp::acceptor& acceptor) {
    acceptor.async_accept([this, &acceptor](std::error_code ec, tcp::socket socket) {
      if (stopping_) return;
      if (ec) {
        if (ec == asio::error::operation_aborted) return;
        // Out of descriptors or similar: try again shortly rather than spin.
        auto pause = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(100));
        pause->async_wait([this, &acceptor, pause](std::error_code) {
          if (!stopping_) accept(acceptor);
        });
        return;
      }
      welcome(std::move(socket));
      accept(acceptor);
    });
  }

  void welcome(tcp::socket socket) {
    std::error_code ec;
    auto remote = socket.remote_endpoint(ec);
    if (ec) return;
    socket.set_option(tcp::no_delay(true), ec);
    auto address = remote.address();  // the IPv6 acceptor is IPv6-only: no mapped IPv4 addresses
    auto conn = std::make_shared<Connection>(next_id_++, std::move(socket), options_.max_line_bytes);
    connections_.emplace(conn->id, conn);
    if (!relay_.admit(conn->id, address.to_string())) return;
    read(conn);
    watch_idle(conn);
  }

  void read(const std::shared_ptr<Connection>& conn) {
    conn->socket.async_read_some(asio::buffer(conn->buffer), [this, conn](std::error_code ec, std::size_t n) {
      if (conn->phase == Phase::Closed) return;
      if (ec) {
        drop(conn, ec == asio::error::eof ? "closed by the client" : "read failed: " + ec.message());
        return;
      }
      conn->last_activity = Clock::now();
      std::vector<std::string> lines;
      bool ok = conn->framer.feed(std::string_view(conn->buffer.data(), n), lines);
      for (const auto& line : lines) {
        if (conn->phase != Phase::Open) break;
        relay_.line(conn->id, line, Clock::now());
      }
      if (conn->phase == Phase::Closed) return;
      if (!ok) {
        drop(conn, "line too long");
        return;
      }
      if (conn->phase == Phase::Open) read(conn);
    });
  }

  void watch_idle(const std::shared_ptr<Connection>& conn) {
    auto limit = std::chrono::seconds(options_.idle_seconds);
    conn->idle.expires_at(conn->last_activity + limit);
    conn->idle.async_wait([this, conn, limit](std::error_code ec) {
      if (ec || conn->phase == Phase::Closed) return;
      if (Clock::now() - conn->last_activity >= limit)
        drop(conn, "idle");
      else
        watch_idle(conn);
    });
  }

  void write(const std::shared_ptr<Connection>& conn) {
    conn->output = Output::Writing;
    std::vector<asio::const_buffer> buffers;
    for (const auto& message : conn->queue) {
      if (buffers.size() == 64) break;
      buffers.push_back(asio::buffer(message));
    }
    conn->in_flight = buffers.size();
    asio::async_write(conn->socket, buffers, [this, conn](std::error_code ec, std::size_t) {
      conn->output = Output::Idle;
      if (conn->phase == Phase::Closed) return;
      if (ec) {
        drop(conn, "write failed: " + ec.message());
        return;
      }
      if (conn->phase == Phase::TooSlow) return;  // the drop is on its way
      for (std::size_t i = 0; i < conn->in_flight && !conn->queue.empty(); ++i) {
        conn->queued -= conn->queue.front().size();
        conn->queue.pop_front();
      }
      if (!conn->queue.empty())
        write(conn);
      else if (conn->phase == Phase::Closing)
        drop(conn, stopping_ ? "server shutting down" : "closed by the server");
    });
  }

  void drop(const std::shared_ptr<Connection>& conn, const std::string& reason) {
    if (conn->phase == Phase::Closed) return;
    conn->phase = Phase::Closed;
    conn->queue.clear();
    conn->idle.cancel();
    std::error_code ec;
    conn->socket.shutdown(tcp::socket::shutdown_both, ec);
    conn->socket.close(ec);
    connections_.erase(conn->id);
    relay_.gone(conn->id, reason);
    if (stopping_ && connections_.empty()) deadline_.cancel();
  }

  // Says this node is alive, and ends the games of partners on silent nodes.
  void beat() {
#ifdef VELKARO_WITH_NATS
    exchange_->beat();
#endif
    for (auto who : shared_->orphans(Clock::now(), std::chrono::milliseconds(options_.silence_ms)))
      relay_.partner_lost(who);
    shared_->tend(Clock::now());
    beat_.expires_after(std::chrono::milliseconds(options_.beat_ms));
    beat_.async_wait([this](std::error_code e) {
      if (!e && !stopping_) beat();
    });
  }

  void stop() {
    if (stopping_) return;
    stopping_ = true;
    log("shutting down");
    beat_.cancel();
    std::error_code ec;
    for (auto& acceptor : acceptors_) acceptor.close(ec);
    relay_.shutdown();
    // Connections that are not in the relay (refused) close on their own; any
    // client that does not take its last messages in time is cut off.
    if (connections_.empty()) return;
    deadline_.expires_after(std::chrono::seconds(5));
    deadline_.async_wait([this](std::error_code e) {
      if (e) return;
      std::vector<std::shared_ptr<Connection>> rest;
      for (auto& [id, conn] : connections_) rest.push_back(conn);
      for (auto& conn : rest) drop(conn, "server shutting down");
    });
  }

  asio::io_context& io_;
  Options options_;
  SharedRegistry* shared_;
  NatsExchange* exchange_;
  Relay relay_;
  asio::signal_set signals_;
  asio::steady_timer deadline_;
  asio::steady_timer beat_;
  std::vector<tcp::acceptor> acceptors_;
  std::unordered_map<PlayerId, std::shared_ptr<Connection>> connections_;
  PlayerId next_id_ = 1;
  bool stopping_ = false;
};

}  // namespace
}  // namespace server

int main(int argc, char** argv) {
  using namespace server;
  std::string why;
  auto options =
      parse_options(std::vector<std::string>(argv + 1, argv + argc), std::getenv("VELKARO_SERVER_PORT"), &why);
  if (!options) {
    std::cerr << "velkaro-server: " << why << "\n" << USAGE_TEXT;
    return 2;
  }
  if (options->help) {
    std::cout << USAGE_TEXT;
    return 0;
  }
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);  // a peer gone mid-write is an error code, not the end of the server
#endif
  asio::io_context io(1);
  if (options->nats_url.empty()) {
    LocalRegistry registry;
    Server server(io, *options, registry);
    if (!server.start()) return 1;
    io.run();
    return 0;
  }
#ifndef VELKARO_WITH_NATS
  std::cerr << "velkaro-server: --nats: this build has no NATS client; it runs as one process only\n";
  return 2;
#else
  // The NATS client calls back on its own threads: the work is posted to the loop,
  // which runs only once the server exists.
  Server* server_at = nullptr;
  auto node = new_node_name();
  auto exchange = NatsExchange::connect(
      options->nats_url, node,
      [&io, &server_at](std::string note) { asio::post(io, [&server_at, note] { server_at->note(note); }); },
      [&io, &server_at](std::string from) { asio::post(io, [&server_at, from] { server_at->heard(from); }); },
      [&io, &server_at](std::string from, std::string address) {
        asio::post(io, [&server_at, from, address] { server_at->join_elsewhere(from, address); });
      },
      &why);
  if (!exchange) {
    std::cerr << "velkaro-server: " << why << "\n";
    return 1;
  }
  // Tests narrow the codes to the first N numbers so that processes collide often.
  CodeSource codes = secure_code_number;
  if (const char* span = std::getenv("VELKARO_SERVER_CODE_SPAN")) {
    auto n = static_cast<std::uint32_t>(std::strtoul(span, nullptr, 10));
    if (n > 0 && n <= 900000) codes = [n] { return secure_code_number() % n; };
  }
  // The key-value calls wait for the NATS server: a few workers make them, so
  // that one slow answer holds up neither the loop nor the other requests.
  OffLoopExchange off_loop(io, *exchange, 4);
  SharedRegistry registry(off_loop, node, codes, std::chrono::milliseconds(options->silence_ms));
  Server server(io, *options, registry, &registry, exchange.get());
  server_at = &server;
  if (!server.start()) return 1;
  io.run();           // returns once every request in flight has been answered
  exchange->flush();  // the last notes to other nodes (partners told this one has gone)
  return 0;
#endif
}
