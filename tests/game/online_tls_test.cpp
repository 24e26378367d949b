// The game's client over TLS to the real server on loopback, with
// certificates made by openssl for the test: the one the server shows is
// trusted through VELKARO_SERVER_CERT, an unknown one is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "game/online/online_session.h"
#include "game/online/server_address.h"
#include "game/online/server_lines.h"
#include "online_fixture.h"

using namespace game;
using namespace game_test;

namespace {

struct ClientTls : testing::Test {
  static inline std::filesystem::path folder;

  static void SetUpTestSuite() {
    folder = std::filesystem::temp_directory_path() / ("velkaro-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const char* name : {"server", "stranger"}) {
      const std::string base = (folder / name).string();
      const std::string command =
          "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost "
          "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
          base + ".key -out " + base + ".pem 2>/dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder); }
  void TearDown() override {
    ::unsetenv("VELKARO_SERVER");
    ::unsetenv("VELKARO_SERVER_CERT");
  }

  static std::string file(const char* name) { return (folder / name).string(); }

  // What the client's worker makes of the settings: the link, or nothing.
  static std::unique_ptr<TcpLink> connect_as_set(const std::string& server, const std::string& trusted) {
    ::setenv("VELKARO_SERVER", server.c_str(), 1);
    ::setenv("VELKARO_SERVER_CERT", trusted.c_str(), 1);
    ConnectAttempt attempt;
    make_connection(attempt, configured_server_address());
    return attempt.show_me == 1 ? std::move(attempt.link) : nullptr;
  }

  // The server's answer to "new", read within a few seconds.
  static std::string answer_to_new(TcpLink& link) {
    EXPECT_TRUE(link.send(new_game_line()));
    std::string bytes;
    for (int i = 0; i < 500 && bytes.find("\r\n") == std::string::npos; ++i) {
      if (link.receive(bytes, 4096) == Received::Closed) break;
      ::usleep(10000);
    }
    return bytes.substr(0, bytes.find("\r\n"));
  }
};

TEST_F(ClientTls, TrustedCertificateUnknownOneRefused) {
  GameServer server({"--tls-cert", file("server.pem"), "--tls-key", file("server.key")});
  ASSERT_GT(server.port(), 0);
  const std::string port = std::to_string(server.port());

  auto link = connect_as_set("tls://127.0.0.1:" + port, file("server.pem"));
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(answer_to_new(*link).starts_with("speak|Your game code is "));
  // The name the certificate is for, resolved.
  auto by_name = connect_as_set("tls://localhost:" + port, file("server.pem"));
  ASSERT_NE(by_name, nullptr);
  EXPECT_TRUE(answer_to_new(*by_name).starts_with("speak|Your game code is "));

  EXPECT_EQ(connect_as_set("tls://127.0.0.1:" + port, file("stranger.pem")), nullptr);
  // Without a file of its own, the system's store: a self-signed certificate is not in it.
  ::unsetenv("VELKARO_SERVER_CERT");
  ConnectAttempt attempt;
  ServerAddress system_store;
  system_store.host = "127.0.0.1";
  system_store.port = static_cast<unsigned short>(server.port());
  system_store.tls = true;
  make_connection(attempt, system_store);
  EXPECT_EQ(attempt.show_me, 2);
}

TEST_F(ClientTls, PlainAndTlsDoNotMix) {
  GameServer plain({"--line-seconds", "1"});  // the hello of TLS is no line: closed soon
  ASSERT_GT(plain.port(), 0);
  EXPECT_EQ(connect_as_set("tls://127.0.0.1:" + std::to_string(plain.port()), file("server.pem")), nullptr);
  auto link = connect_as_set("127.0.0.1:" + std::to_string(plain.port()), file("server.pem"));
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(answer_to_new(*link).starts_with("speak|Your game code is "));
}

}  // namespace
