/*
 * Carries bytes to and from the server, plain or over TLS, behind the same send and receive.
 * Connecting builds a Socket, runs its io_context on the calling thread, and hands the Socket to a
 * link only on success; after that the io_context is not run again. A plain socket stays
 * non-blocking, while a TLS one is blocking except while it is read. The first failure sets
 * failed_, which is never cleared, so later calls return at once.
 */
#include "game/online/tcp_link.h"

#include <optional>

#include <asio.hpp>
#ifdef VELKARO_WITH_TLS
#include <asio/ssl.hpp>
#endif

#include "server/tcp_keepalive.h"

namespace game {

// The order of the members matters: they are destroyed from last to first, so the TLS stream goes
// before the socket it refers to, and the socket before its io_context.
struct TcpLink::Socket {
  asio::io_context io;
  asio::ip::tcp::socket socket{io};
#ifdef VELKARO_WITH_TLS
  std::optional<asio::ssl::context> context;
  std::optional<asio::ssl::stream<asio::ip::tcp::socket&>> tls;
#endif
};

TcpLink::TcpLink(std::unique_ptr<Socket> socket) : socket_(std::move(socket)) {}

TcpLink::~TcpLink() {
  asio::error_code ignored;
  socket_->socket.close(ignored);
}

namespace {

// Connects the socket to host:port within `patience`.
bool connect_socket(asio::io_context& io, asio::ip::tcp::socket& socket, const std::string& host, unsigned short port,
                    std::chrono::milliseconds patience) {
  asio::error_code error;
  asio::ip::tcp::resolver resolver(io);
  const auto endpoints = resolver.resolve(host, std::to_string(port), error);
  if (error) return false;
  // Asynchronously, so that a server that never answers costs `patience`, not
  // the system's time-out of minutes.
  bool done = false;
  // The handler writes to locals by reference and runs only inside run_for below. After a time-out
  // it may still be pending, so the io_context must not be run again; both callers then destroy it
  // with the Socket.
  asio::async_connect(socket, endpoints, [&](const asio::error_code& ec, const asio::ip::tcp::endpoint&) {
    error = ec;
    done = true;
  });
  io.run_for(patience);
  if (!done || error) return false;
  socket.set_option(asio::ip::tcp::no_delay(true), error);
  server::keep_alive(socket);
  return true;
}

}  // namespace

std::unique_ptr<TcpLink> TcpLink::connect(const std::string& host, unsigned short port,
                                          std::chrono::milliseconds patience) {
  auto s = std::make_unique<Socket>();
  if (!connect_socket(s->io, s->socket, host, port, patience)) return nullptr;
  // Reads poll; sends wait for room themselves (see send).
  asio::error_code error;
  s->socket.non_blocking(true, error);
  if (error) return nullptr;
  return std::unique_ptr<TcpLink>(new TcpLink(std::move(s)));
}

std::unique_ptr<TcpLink> TcpLink::connect_tls(const std::string& host, unsigned short port,
                                              const std::string& cert_file, std::chrono::milliseconds patience) {
#ifdef VELKARO_WITH_TLS
  auto s = std::make_unique<Socket>();
  // Taken before connecting, as both stages share one `patience`: if connecting takes 3 of 10
  // seconds, the handshake has 7.
  const auto started = std::chrono::steady_clock::now();
  if (!connect_socket(s->io, s->socket, host, port, patience)) return nullptr;
  asio::error_code error;
  auto& context = s->context.emplace(asio::ssl::context::tls_client);
  context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                          asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1,
                      error);
  if (cert_file.empty())
    context.set_default_verify_paths(error);
  else
    context.load_verify_file(cert_file, error);
  if (error) return nullptr;
  context.set_verify_mode(asio::ssl::verify_peer);
  // verify_peer alone would accept a valid certificate issued for another name.
  context.set_verify_callback(asio::ssl::host_name_verification(host));
  // The stream takes over the context's settings when it is created, so the context must be fully
  // set up by now.
  auto& tls = s->tls.emplace(s->socket, context);
  // The name the server is asked for, unless it is an address.
  asio::ip::make_address(host, error);
  if (error) SSL_set_tlsext_host_name(tls.native_handle(), host.c_str());
  bool done = false;
  tls.async_handshake(asio::ssl::stream_base::client, [&](const asio::error_code& ec) {
    error = ec;
    done = true;
  });
  // The io_context stopped when it ran out of work after connecting; without a restart, run_for
  // would return at once and the handshake would never finish.
  s->io.restart();
  s->io.run_for(patience -
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started));
  if (!done || error) return nullptr;
  return std::unique_ptr<TcpLink>(new TcpLink(std::move(s)));
#else
  (void)host, (void)port, (void)cert_file, (void)patience;
  return nullptr;
#endif
}

bool TcpLink::send(std::string_view bytes) {
  if (failed_) return false;
  auto& socket = socket_->socket;
#ifdef VELKARO_WITH_TLS
  if (socket_->tls) {
    // Blocking: a TLS record cut short by a full socket could not be taken up again.
    asio::error_code error;
    asio::write(*socket_->tls, asio::buffer(bytes.data(), bytes.size()), error);
    if (error) failed_ = true;
    return !failed_;
  }
#endif
  while (!bytes.empty()) {
    asio::error_code error;
    const std::size_t sent = socket.write_some(asio::buffer(bytes.data(), bytes.size()), error);
    if (error == asio::error::would_block || error == asio::error::try_again) {
      // Nothing was taken in this case, so `sent` is 0 and the loop tries the same bytes again
      // once there is room.
      socket.wait(asio::ip::tcp::socket::wait_write, error);
      if (error) failed_ = true;
    } else if (error) {
      failed_ = true;
    }
    if (failed_) return false;
    bytes.remove_prefix(sent);
  }
  return true;
}

Received TcpLink::receive(std::string& into, std::size_t max) {
  if (failed_) return Received::Closed;
  const std::size_t before = into.size();
  // Makes room for `max` more bytes, cut back below to what came: 10 bytes held, 4096 asked for
  // and 100 read leave 110. What was there before is kept even on an error.
  into.resize(before + max);
  asio::error_code error;
  std::size_t n = 0;
#ifdef VELKARO_WITH_TLS
  if (socket_->tls) {
    // Whole records as long as they are there, without waiting for the next.
    socket_->socket.non_blocking(true, error);
    while (!error && n < max) n += socket_->tls->read_some(asio::buffer(into.data() + before + n, max - n), error);
    asio::error_code ignored;
    // Back to blocking, which send relies on for TLS.
    socket_->socket.non_blocking(false, ignored);
    if (n > 0) error = {};  // the bytes first; an end or failure is met again on the next read
  } else
#endif
    n = socket_->socket.read_some(asio::buffer(into.data() + before, max), error);
  into.resize(before + (error ? 0 : n));
  if (error == asio::error::would_block || error == asio::error::try_again) return Received::Nothing;
  if (error) {  // end of stream included
    failed_ = true;
    return Received::Closed;
  }
  return n > 0 ? Received::Data : Received::Nothing;
}

}  // namespace game
