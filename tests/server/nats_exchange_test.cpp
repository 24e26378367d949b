// The NATS store's writes against a real nats-server (JetStream, its store in
// a temporary folder) on a free loopback port: erasing and updating hold only
// at the revision read, and a store out of reach is told from a missing key.
#include "server/nats_exchange.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace server;

namespace {

int free_port() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  ::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&at), &size);
  ::close(s);
  return ntohs(at.sin_port);
}

bool on_path(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// nats-server with JetStream, stopped with the object.
class NatsServer {
 public:
  NatsServer() : port_(free_port()) {
    char folder[] = "/tmp/velkaro-nats-XXXXXX";
    store_ = ::mkdtemp(folder);
    pid_ = ::fork();
    if (pid_ == 0) {
      auto port = std::to_string(port_);
      ::execlp("nats-server", "nats-server", "-a", "127.0.0.1", "-p", port.c_str(), "-js", "-sd", store_.c_str(),
               static_cast<char*>(nullptr));
      std::_Exit(127);
    }
  }
  ~NatsServer() {
    stop();
    std::filesystem::remove_all(store_);
  }
  std::string url() const { return "nats://127.0.0.1:" + std::to_string(port_); }
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int port_;
  std::string store_;
  pid_t pid_ = -1;
};

// Connects once the server listens (it takes a moment to start).
std::unique_ptr<NatsExchange> connect(const NatsServer& nats) {
  auto none = [](std::string) {};
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (auto ex = NatsExchange::connect(nats.url(), "test", none, none, [](std::string, std::string) {})) return ex;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return nullptr;
}

}  // namespace

TEST(NatsExchange, WritesHoldOnlyAtTheRevisionRead) {
  if (!on_path("nats-server")) GTEST_SKIP() << "nats-server is not installed";
  NatsServer nats;
  auto ex = connect(nats);
  ASSERT_TRUE(ex);
  auto listed = ex->list();
  ASSERT_TRUE(listed);
  EXPECT_TRUE(listed->empty());
  auto made = ex->create("100001", "A 1");
  ASSERT_EQ(made.put, Put::Done);
  EXPECT_EQ(ex->create("100001", "B 1").put, Put::Taken);
  auto joined = ex->update("100001", "A 1 B 2", made.revision);
  ASSERT_EQ(joined.put, Put::Done);
  EXPECT_GT(joined.revision, made.revision);
  EXPECT_EQ(ex->update("100001", "A 1 C 3", made.revision).put, Put::Taken);
  // An erase at the revision first read leaves the game that was made of it since.
  EXPECT_EQ(ex->erase("100001", made.revision), Put::Taken);
  auto found = ex->get("100001");
  ASSERT_TRUE(found.entry);
  EXPECT_EQ(found.entry->value, "A 1 B 2");
  EXPECT_EQ(found.entry->revision, joined.revision);
  EXPECT_EQ(ex->erase("100001", joined.revision), Put::Done);
  found = ex->get("100001");
  EXPECT_TRUE(found.reached);
  EXPECT_FALSE(found.entry);
  // Erased, the code can be made again; a second erase at the old revision does nothing.
  auto again = ex->create("100001", "C 5");
  ASSERT_EQ(again.put, Put::Done);
  EXPECT_EQ(ex->erase("100001", joined.revision), Put::Taken);
  EXPECT_EQ(ex->get("100001").entry->value, "C 5");
  ASSERT_EQ(ex->create("100003", "D 6").put, Put::Done);
  ASSERT_EQ(ex->erase("100003", ex->get("100003").entry->revision), Put::Done);  // erased keys are not listed
  listed = ex->list();
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front().first, "100001");
  EXPECT_EQ(listed->front().second.value, "C 5");
  EXPECT_EQ(listed->front().second.revision, again.revision);

  nats.stop();
  for (int i = 0; i < 100 && ex->get("100001").reached; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  found = ex->get("100001");
  EXPECT_FALSE(found.reached);
  EXPECT_EQ(ex->erase("100001", again.revision), Put::Failed);
  EXPECT_EQ(ex->create("100002", "A 1").put, Put::Failed);
  EXPECT_FALSE(ex->list());
}
