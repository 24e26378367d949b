// A tiny HTTP/1.1 server on 127.0.0.1 for the reporter's tests: it records
// every request it receives and answers each with one fixed status.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace reporter_test {

struct HttpRequest {
  std::string method;
  std::string target;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class LoopbackHttpServer {
 public:
  explicit LoopbackHttpServer(int status);  // listens on a port the OS picks
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::vector<HttpRequest> requests() const;

 private:
  void serve();
  void answer(int client);

  int status_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};  // a byte here stops serve()
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
  std::thread thread_;
};

// A loopback port that is bound but not listening, so connecting to it is
// refused; held until destroyed so no one else takes it meanwhile.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  std::uint16_t port() const { return port_; }

 private:
  int socket_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace reporter_test
