// velkaro-server: the network side. Asio on one thread; every decision about
// games and messages is the Relay's.
#include <array>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <asio.hpp>
#ifdef VELKARO_WITH_TLS
#include <asio/ssl.hpp>
#endif
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "server/framing.h"
#include "server/log_line.h"
#include "server/metrics.h"
#include "server/nats_exchange.h"
#include "server/off_loop_exchange.h"
#include "server/options.h"
#include "server/registry.h"
#include "server/relay.h"
#include "server/shared_registry.h"
#include "server/tcp_keepalive.h"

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
    Writing,      // a write is under way, carrying `out`
  };
  Connection(PlayerId id_, tcp::socket s, std::size_t max_line)
      : id(id_),
        socket(std::move(s)),
        idle(socket.get_executor()),
        line_timer(socket.get_executor()),
        stall(socket.get_executor()),
        framer(max_line) {}
  PlayerId id;
  tcp::socket socket;
#ifdef VELKARO_WITH_TLS
  std::optional<asio::ssl::stream<tcp::socket&>> tls;  // over `socket`, when the server speaks TLS
#endif
  asio::steady_timer idle;
  asio::steady_timer line_timer;  // runs while a line is unfinished
  bool line_open = false;
  asio::steady_timer stall;  // runs while the queue is over the mark
  bool stall_watched = false;
  std::uint64_t written = 0;  // bytes written to the socket so far
  Clock::time_point last_activity = Clock::now();
  LineFramer framer;
  std::array<char, 16384> buffer;
  std::deque<std::string> queue;  // messages not yet being written
  std::string out;                // the bytes of the write under way
  std::size_t queued = 0;         // bytes of `queue` and `out`
  Phase phase = Phase::Open;
  Output output = Output::Idle;
  // Reading stopped because a partner's queue is over the mark; read again
  // once that queue has drained.
  bool held = false;
  std::vector<std::weak_ptr<Connection>> holding;  // readers held back by this one's queue
};
using Phase = Connection::Phase;
using Output = Connection::Output;

class Server final : public Outbox {
 public:
  // With `shared` (and its `exchange`), the games are those of every node.
  Server(asio::io_context& io, const Options& options, GameRegistry& registry, SharedRegistry* shared = nullptr,
         NatsExchange* exchange = nullptr)
      : io_(io),
        metrics_acceptor_(io),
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
#ifdef VELKARO_WITH_TLS
    if (!options_.tls_cert.empty() && !load_tls()) return false;
#endif
    std::error_code ec;
    std::string families;
    if (!options_.bind.empty()) {
      auto address = asio::ip::make_address(options_.bind, ec);
      if (!ec) listen({address, options_.port}, ec);
      if (ec) {
        std::cerr << "velkaro-server: cannot listen on " << options_.bind << " port " << options_.port << ": "
                  << ec.message() << "\n";
        return false;
      }
      families = address.to_string();
    } else {
      listen({asio::ip::address_v4::any(), options_.port}, ec);
      if (ec) {
        std::cerr << "velkaro-server: cannot listen on port " << options_.port << ": " << ec.message() << "\n";
        return false;
      }
      families = "IPv4";
      listen({asio::ip::address_v6::any(), acceptors_.front().local_endpoint().port()}, ec);
      if (!ec)
        families += " and IPv6";
      else
        log("IPv6 unavailable (" + ec.message() + "), serving IPv4 only");
    }
    auto port = acceptors_.front().local_endpoint().port();
    if (options_.metrics_port && !serve_metrics()) return false;
    log("listening on port " + std::to_string(port) + " (" + families + ")" +
        (options_.tls_cert.empty() ? "" : " with TLS") + ", at most " +
        std::to_string(options_.limits.max_connections) + " connections");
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
      // The write under way stays: the socket may still read its bytes until
      // the drop below closes it.
      conn->queue.clear();
      asio::post(io_, [this, conn] { drop(conn, "too slow to read its messages"); });
      return;
    }
    conn->queue.push_back(std::move(wire));
    if (conn->queued > mark()) hold_back(conn);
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

  void log(std::string line) override { std::cout << stamped(line, std::chrono::system_clock::now()) << std::endl; }

 private:
  void listen(const tcp::endpoint& where, std::error_code& ec) {
    tcp::acceptor acceptor(io_);
    acceptor.open(where.protocol(), ec);
    // IPv6 only when IPv4 has its own acceptor: no mapped IPv4 addresses then.
    if (!ec && where.address().is_v6() && options_.bind.empty()) acceptor.set_option(asio::ip::v6_only(true), ec);
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(where, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) acceptors_.push_back(std::move(acceptor));
  }

#ifdef VELKARO_WITH_TLS
  bool load_tls() {
    tls_.emplace(asio::ssl::context::tls_server);
    std::error_code ec;
    tls_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                          asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1,
                      ec);
    if (!ec) tls_->use_certificate_chain_file(options_.tls_cert, ec);
    if (!ec) tls_->use_private_key_file(options_.tls_key, asio::ssl::context::pem, ec);
    if (ec) {
      std::cerr << "velkaro-server: cannot use the certificate " << options_.tls_cert << " and key " << options_.tls_key
                << ": " << ec.message() << "\n";
      return false;
    }
    return true;
  }
#endif

  // GET /metrics on 127.0.0.1 only: the figures are for whoever runs the machine.
  bool serve_metrics() {
    std::error_code ec;
    tcp::endpoint where{asio::ip::address_v4::loopback(), options_.metrics_port};
    metrics_acceptor_.open(where.protocol(), ec);
    if (!ec) metrics_acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) metrics_acceptor_.bind(where, ec);
    if (!ec) metrics_acceptor_.listen(16, ec);
    if (ec) {
      std::cerr << "velkaro-server: cannot serve metrics on 127.0.0.1 port " << options_.metrics_port << ": "
                << ec.message() << "\n";
      return false;
    }
    log("metrics on http://127.0.0.1:" + std::to_string(options_.metrics_port) + "/metrics");
    accept_metrics();
    return true;
  }

  void accept_metrics() {
    metrics_acceptor_.async_accept([this](std::error_code ec, tcp::socket socket) {
      if (stopping_ || ec == asio::error::operation_aborted) return;
      if (!ec) answer_metrics(std::make_shared<MetricsExchange>(std::move(socket)));
      accept_metrics();
    });
  }

  struct MetricsExchange {
    explicit MetricsExchange(tcp::socket s) : socket(std::move(s)), deadline(socket.get_executor()) {}
    tcp::socket socket;
    asio::steady_timer deadline;
    std::string head, answer;
    std::array<char, 1024> buffer;
  };

  void answer_metrics(const std::shared_ptr<MetricsExchange>& x) {
    x->deadline.expires_after(std::chrono::seconds(5));
    x->deadline.async_wait([x](std::error_code ec) {
      if (!ec) x->socket.close(ec);
    });
    read_metrics_head(x);
  }

  void read_metrics_head(const std::shared_ptr<MetricsExchange>& x) {
    x->socket.async_read_some(asio::buffer(x->buffer), [this, x](std::error_code ec, std::size_t n) {
      if (ec) return;
      x->head.append(x->buffer.data(), n);
      auto request = read_metrics_request(x->head);
      if (request == MetricsRequest::Incomplete) return read_metrics_head(x);
      x->answer = metrics_response(request, request == MetricsRequest::Metrics ? metrics_text() : "");
      asio::async_write(x->socket, asio::buffer(x->answer), [x](std::error_code e, std::size_t) {
        x->socket.shutdown(tcp::socket::shutdown_both, e);
        x->socket.close(e);
        x->deadline.cancel();
      });
    });
  }

  std::string metrics_text() const {
    Gauges now;
    now.connections = relay_.connections();
    now.games = relay_.games();
    now.lines_relayed = relay_.lines_relayed();
    return metrics_.text(now);
  }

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
    keep_alive(socket);
    auto address = remote.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
      address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());  // a --bind of "::"
    auto conn = std::make_shared<Connection>(next_id_++, std::move(socket), options_.max_line_bytes);
    connections_.emplace(conn->id, conn);
    if (!relay_.admit(conn->id, address.to_string())) return;
    // The first line is owed from the moment of connecting (after the TLS handshake, within the same time).
    watch_line(conn);
    watch_idle(conn);
#ifdef VELKARO_WITH_TLS
    if (tls_) {
      conn->tls.emplace(conn->socket, *tls_);
      conn->tls->async_handshake(asio::ssl::stream_base::server, [this, conn](std::error_code e) {
        if (conn->phase == Phase::Closed) return;
        if (e) return drop(conn, "TLS handshake failed");
        read(conn);
      });
      return;
    }
#endif
    read(conn);
  }

  // The connection's reads and writes, over TLS when the server speaks it.
  template <typename Handler>
  void read_some(Connection& conn, Handler handler) {
#ifdef VELKARO_WITH_TLS
    if (conn.tls) return conn.tls->async_read_some(asio::buffer(conn.buffer), std::move(handler));
#endif
    conn.socket.async_read_some(asio::buffer(conn.buffer), std::move(handler));
  }
  template <typename Handler>
  void write_all(Connection& conn, Handler handler) {
#ifdef VELKARO_WITH_TLS
    if (conn.tls) return asio::async_write(*conn.tls, asio::buffer(conn.out), std::move(handler));
#endif
    asio::async_write(conn.socket, asio::buffer(conn.out), std::move(handler));
  }

  static bool closed_by_peer(const std::error_code& ec) {
#ifdef VELKARO_WITH_TLS
    if (ec == asio::ssl::error::stream_truncated) return true;
#endif
    return ec == asio::error::eof;
  }

  void read(const std::shared_ptr<Connection>& conn) {
    read_some(*conn, [this, conn](std::error_code ec, std::size_t n) {
      if (conn->phase == Phase::Closed) return;
      if (ec) {
        drop(conn, closed_by_peer(ec) ? "closed by the client" : "read failed: " + ec.message());
        return;
      }
      conn->last_activity = Clock::now();
      std::vector<std::string> lines;
      bool ok = conn->framer.feed(std::string_view(conn->buffer.data(), n), lines);
      reading_ = conn;
      for (const auto& line : lines) {
        if (conn->phase != Phase::Open) break;
        relay_.line(conn->id, line, Clock::now());
      }
      reading_.reset();
      if (conn->phase == Phase::Closed) return;
      if (!ok) {
        drop(conn, "line too long");
        return;
      }
      // A line begun in this read is owed from now; one begun earlier keeps its time.
      if (conn->framer.pending() == 0)
        stop_watching_line(*conn);
      else if (!lines.empty() || !conn->line_open)
        watch_line(conn);
      if (conn->phase != Phase::Open) return;
      if (conn->held)
        stop_watching_line(*conn);  // the wait is the partner's doing, not this client's
      else
        read(conn);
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

  // Many small messages go out as one write of up to BATCH bytes: a reader
  // keeps up with a partner sending a thousand lines a read.
  static constexpr std::size_t BATCH = 64 * 1024;

  void write(const std::shared_ptr<Connection>& conn) {
    conn->output = Output::Writing;
    conn->out = std::move(conn->queue.front());
    conn->queue.pop_front();
    while (!conn->queue.empty() && conn->out.size() + conn->queue.front().size() <= BATCH) {
      conn->out += conn->queue.front();
      conn->queue.pop_front();
    }
    write_all(*conn, [this, conn](std::error_code ec, std::size_t n) {
      conn->output = Output::Idle;
      if (conn->phase == Phase::Closed) return;
      if (ec) {
        drop(conn, "write failed: " + ec.message());
        return;
      }
      if (conn->phase == Phase::TooSlow) return;  // the drop is on its way
      conn->written += n;
      conn->queued -= conn->out.size();
      conn->out.clear();
      if (conn->queued <= mark() / 2) let_go(*conn);
      if (!conn->queue.empty())
        write(conn);
      else if (conn->phase == Phase::Closing)
        drop(conn, stopping_ ? "server shutting down" : "closed by the server");
    });
  }

  // Back-pressure: past this many unwritten bytes for a connection, the
  // partner whose lines fill its queue is no longer read (its own TCP window
  // then slows it) until the queue is down to half of it.
  std::size_t mark() const { return options_.max_queued_bytes / 4; }

  void hold_back(const std::shared_ptr<Connection>& conn) {
    watch_stall(conn);
    auto sender = reading_;
    if (!sender || sender == conn || sender->held) return;
    sender->held = true;
    conn->holding.push_back(sender);
  }

  void let_go(Connection& conn) {
    auto readers = std::move(conn.holding);
    conn.holding.clear();
    for (auto& weak : readers) {
      auto reader = weak.lock();
      if (!reader || !reader->held) continue;
      reader->held = false;
      if (reader->phase == Phase::Open) read(reader);
    }
  }

  // A queue over the mark must shrink: a client that takes none of it for
  // --stall-seconds is cut off, as one whose queue overflows is.
  void watch_stall(const std::shared_ptr<Connection>& conn) {
    if (conn->stall_watched) return;
    conn->stall_watched = true;
    conn->stall.expires_after(std::chrono::seconds(options_.stall_seconds));
    conn->stall.async_wait([this, conn, before = conn->written](std::error_code ec) {
      conn->stall_watched = false;
      if (ec || conn->phase == Phase::Closed || conn->queued <= mark()) return;
      if (conn->written == before)
        drop(conn, "too slow to read its messages");
      else
        watch_stall(conn);
    });
  }

  // A line (the first one from the moment of connecting) must be finished
  // within --line-seconds: slow senders do not keep a place for long.
  void watch_line(const std::shared_ptr<Connection>& conn) {
    conn->line_open = true;
    conn->line_timer.expires_after(std::chrono::seconds(options_.line_seconds));
    conn->line_timer.async_wait([this, conn](std::error_code ec) {
      if (ec || conn->phase == Phase::Closed || !conn->line_open) return;
      drop(conn, "line not finished in time");
    });
  }
  static void stop_watching_line(Connection& conn) {
    if (!conn.line_open) return;
    conn.line_open = false;
    conn.line_timer.cancel();
  }

  void drop(const std::shared_ptr<Connection>& conn, const std::string& reason) {
    if (conn->phase == Phase::Closed) return;
    conn->phase = Phase::Closed;
    metrics_.disconnected(reason);
    conn->queue.clear();
    conn->idle.cancel();
    conn->line_timer.cancel();
    conn->stall.cancel();
    let_go(*conn);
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
    metrics_acceptor_.close(ec);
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
  tcp::acceptor metrics_acceptor_;
  Metrics metrics_;
#ifdef VELKARO_WITH_TLS
  std::optional<asio::ssl::context> tls_;
#endif
  std::shared_ptr<Connection> reading_;  // whose lines the relay is handling now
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

// The descriptors this process may open, the soft limit raised first as far
// as the hard one allows (and no further than the connection cap needs).
std::uint64_t file_limit() {
#ifdef _WIN32
  return 1000 + 64;  // no such limit: the cap of old
#else
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  const rlim_t wanted = 100000 + 64;
  if (limit.rlim_cur < wanted && limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = std::min<rlim_t>(wanted, limit.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur;
#endif
}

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
  if (!options->max_connections_given) options->limits.max_connections = connections_for_file_limit(file_limit());
#ifndef VELKARO_WITH_TLS
  if (!options->tls_cert.empty()) {
    std::cerr << "velkaro-server: --tls-cert: this build has no TLS\n";
    return 2;
  }
#endif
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
