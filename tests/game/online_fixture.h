// Online play against the real game server on loopback: the server program
// started on a free port, and a scripted friend that speaks the protocol over
// its own socket while the test pumps the window's events.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio.hpp>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gui_testing.h"

namespace game_test {

// velkaro-server on a free loopback port, stopped with the object.
class GameServer {
 public:
  // `options`: more of the server's command line.
  explicit GameServer(std::vector<std::string> options = {}) {
    std::vector<std::string> words = {VELKARO_SERVER_PROGRAM, "--port", "0"};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      ::execv(VELKARO_SERVER_PROGRAM, argv.data());
      std::_Exit(127);
    }
    ::close(out[1]);
    out_ = out[0];
    // The first line names the port it listens on.
    std::string line;
    char ch;
    while (::read(out_, &ch, 1) == 1 && ch != '\n') line += ch;
    if (const auto at = line.find("port "); at != std::string::npos) port_ = std::atoi(line.c_str() + at + 5);
  }
  ~GameServer() { stop(); }
  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // Kills it outright, as a crash would.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (out_ >= 0) ::close(out_);
    out_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
};

// The other player, scripted: whole lines out, the server's CR LF lines in.
class Friend {
 public:
  // Each friend comes from an address of its own on the loopback network
  // (127.0.0.2, 127.0.0.3, ...), as friends on other machines would: the
  // server limits joins per address.
  explicit Friend(int port) {
    static int next = 2;
    asio::error_code ec;
    socket_.open(asio::ip::tcp::v4(), ec);
    socket_.bind({asio::ip::make_address_v4("127.0.0." + std::to_string(next)), 0}, ec);
    next = next >= 250 ? 2 : next + 1;
    socket_.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
    connected_ = !ec;
    socket_.non_blocking(true, ec);
  }
  bool connected() const { return connected_; }
  void send(const std::string& line) {
    asio::error_code ec;
    socket_.non_blocking(false, ec);
    asio::write(socket_, asio::buffer(line), ec);
    socket_.non_blocking(true, ec);
  }
  void close() {
    asio::error_code ec;
    socket_.close(ec);
  }
  // The lines arrived so far, without their CR LF, taken out.
  std::vector<std::string> take_lines() {
    read_available();
    std::vector<std::string> out;
    std::size_t at;
    while ((at = buffer_.find("\r\n")) != std::string::npos) {
      out.push_back(buffer_.substr(0, at));
      buffer_.erase(0, at + 2);
    }
    return out;
  }
  // Pumps the window's events (running `tick` each time) until a line
  // satisfying `wanted` arrives; the lines before it are kept in `seen`.
  template <class Wanted, class Tick>
  std::optional<std::string> await(Wanted wanted, Tick tick) {
    std::optional<std::string> found;
    pump_events_until([&] {
      tick();
      for (const std::string& line : take_lines()) {
        if (found) {
          pending_.push_back(line);
          continue;
        }
        seen.push_back(line);
        if (wanted(line)) found = line;
      }
      return found.has_value();
    });
    // Lines after the one awaited are not lost: they come first next time.
    std::string unread;
    for (const auto& line : pending_) unread += line + "\r\n";
    buffer_.insert(0, unread);
    pending_.clear();
    return found;
  }
  std::vector<std::string> seen;

 private:
  void read_available() {
    char data[4096];
    for (;;) {
      asio::error_code ec;
      const std::size_t n = socket_.read_some(asio::buffer(data), ec);
      if (ec || n == 0) return;
      buffer_.append(data, n);
    }
  }
  asio::io_context io_;
  asio::ip::tcp::socket socket_{io_};
  bool connected_ = false;
  std::string buffer_;
  std::vector<std::string> pending_;
};

}  // namespace game_test
