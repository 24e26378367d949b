/*
 * Serves HTTP on a background thread, one connection at a time: serve() waits in poll(), and
 * answer() reads a request, stores it and replies with the fixed status. The test thread and the
 * server thread share requests_, which mutex_ guards. A request is stored before its reply goes
 * out, so a client that has seen the reply will find it in requests(). RefusingPort uses the same
 * kind of bound socket but never listens on it.
 */
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace reporter_test {

namespace {

[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

// A TCP socket bound to 127.0.0.1 on a port the OS chooses.
int bound_loopback_socket(std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) fail("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose, so getsockname() must read the real number back after bind().
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    fail("bind");
  }
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    fail("getsockname");
  }
  port = ntohs(address.sin_port);
  return fd;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

}  // namespace

// The destructor doesn't run when a constructor throws, so the failure paths close the listener by
// hand. The thread starts last because serve() reads listener_ and wake_; the socket is listening
// by then, so clients can connect as soon as the constructor returns.
LoopbackHttpServer::LoopbackHttpServer(int status) : status_(status) {
  listener_ = bound_loopback_socket(port_);
  if (::listen(listener_, 8) != 0) {
    ::close(listener_);
    fail("listen");
  }
  if (::pipe(wake_) != 0) {
    ::close(listener_);
    fail("pipe");
  }
  thread_ = std::thread([this] { serve(); });
}

// The byte makes poll() return in serve(). Joining comes before closing, so the thread never works
// on a closed descriptor; a request in progress is finished first.
LoopbackHttpServer::~LoopbackHttpServer() {
  const char stop = 's';
  [[maybe_unused]] const auto written = ::write(wake_[1], &stop, 1);
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::vector<HttpRequest> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackHttpServer::serve() {
  for (;;) {
    pollfd watched[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Checked before the listener, so stopping wins over a connection that is still waiting.
    if (watched[1].revents != 0) return;
    if ((watched[0].revents & POLLIN) == 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    answer(client);
    ::close(client);
  }
}

void LoopbackHttpServer::answer(int client) {
  // A stuck client must not hang the test forever.
  timeval limit{10, 0};
  ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);

  std::string data;
  auto receive_more = [&] {
    char chunk[4096];
    const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
    // 0 means the client closed its side, a negative value an error or the receive timeout; either
    // ends the reading loops.
    if (got <= 0) return false;
    data.append(chunk, static_cast<std::size_t>(got));
    return true;
  };

  std::size_t head_end;
  // The blank line may be split between two chunks, so the whole buffer is searched again after
  // each read.
  while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
    if (!receive_more()) break;
  }
  HttpRequest request;
  if (head_end == std::string::npos) {
    // Whatever came is still a request the client attempted.
    request.body = data;
  } else {
    const std::string head = data.substr(0, head_end);
    std::size_t line_end = head.find("\r\n");
    const std::string request_line = head.substr(0, line_end);
    const auto space1 = request_line.find(' ');
    const auto space2 = request_line.find(' ', space1 + 1);
    request.method = request_line.substr(0, space1);
    // For "POST /logerrors.php HTTP/1.1" the spaces are at 4 and 19, so the target is the 14
    // characters from position 5.
    request.target = request_line.substr(space1 + 1, space2 - space1 - 1);
    while (line_end != std::string::npos) {
      const std::size_t begin = line_end + 2;
      line_end = head.find("\r\n", begin);
      const std::string line = head.substr(begin, line_end == std::string::npos ? std::string::npos : line_end - begin);
      const auto colon = line.find(':');
      if (colon != std::string::npos) {
        // A repeated header keeps its last value.
        request.headers[lower(line.substr(0, colon))] = trim(line.substr(colon + 1));
      }
    }
    std::size_t length = 0;
    if (const auto it = request.headers.find("content-length"); it != request.headers.end()) {
      length = std::stoul(it->second);
    }
    const std::size_t body_begin = head_end + 4;
    // body_begin can't exceed data.size(), as the four bytes before it were found, so the
    // subtraction doesn't wrap. Without Content-Length, length is 0 and nothing more is read.
    while (data.size() - body_begin < length) {
      if (!receive_more()) break;
    }
    request.body = data.substr(body_begin);
  }
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }

  const std::string response = "HTTP/1.1 " + std::to_string(status_) + ' ' + reason(status_) +
                               "\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n"
                               "Connection: close\r\n\r\nnoted";
  std::size_t sent = 0;
  while (sent < response.size()) {
    // send() may take only part of the data, hence the offset. MSG_NOSIGNAL turns a closed
    // connection into an error instead of a SIGPIPE that would end the test program.
    const ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ::shutdown(client, SHUT_WR);
}

RefusingPort::RefusingPort() { socket_ = bound_loopback_socket(port_); }

RefusingPort::~RefusingPort() { ::close(socket_); }

}  // namespace reporter_test
