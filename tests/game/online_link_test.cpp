// Where the game server is, and when the client greets it again.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/online/keepalive.h"
#include "game/online/server_address.h"

using namespace game;

namespace {
// Sets or (with nothing) removes an environment variable.
void set_env(const char* name, const char* value = nullptr) {
#ifdef _WIN32
  // On Windows an empty value removes the variable, so there the empty text in a table of cases
  // tests the same thing as an unset variable; elsewhere it stays set, but empty.
  _putenv_s(name, value ? value : "");
#else
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
#endif
}
// Builds an expected address and leaves cert_file at its default; a test that expects a file sets
// it afterwards.
ServerAddress at(const char* host, unsigned short port, bool tls = false) {
  ServerAddress address;
  address.host = host;
  address.port = port;
  address.tls = tls;
  return address;
}
}  // namespace

TEST(ServerAddress, ReadsHostPortAndTls) {
  struct Case {
    const char* text;
    std::optional<ServerAddress> address;
  };
  // Without a port the address gets 8005. An IPv6 host needs brackets before a port can follow, so
  // the bare "::1" is all host. No address comes from a missing host, an empty port, port 0 or
  // 65536, one above the largest port.
  const Case cases[] = {
      {"example.org", at("example.org", 8005)},
      {"example.org:9000", at("example.org", 9000)},
      {"[::1]:9000", at("::1", 9000)},
      {"::1", at("::1", 8005)},
      {"tls://example.org", at("example.org", 8005, true)},
      {"tls://127.0.0.1:8443", at("127.0.0.1", 8443, true)},
      {"tls://[::1]:8443", at("::1", 8443, true)},
      {"tls://", std::nullopt},
      {"tls://:8443", std::nullopt},
      {"tls://host:0", std::nullopt},
      {"TLS://host", std::nullopt},  // not the scheme: a host "TLS" with the port "//host"
      {"", std::nullopt},
      {"host:", std::nullopt},
      {"host:65536", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_server_address(c.text), c.address) << c.text;
}

TEST(ServerAddress, CertificateFileOnlyWithTls) {
  set_env("VELKARO_SERVER_CERT", "/tmp/server.pem");
  set_env("VELKARO_SERVER", "tls://127.0.0.1:8443");
  auto with_file = at("127.0.0.1", 8443, true);
  with_file.cert_file = "/tmp/server.pem";
  EXPECT_EQ(configured_server_address(), with_file);
  // The certificate variable is still set here, so only the missing scheme can account for the
  // file being left out.
  set_env("VELKARO_SERVER", "127.0.0.1:8443");
  EXPECT_EQ(configured_server_address(), (at("127.0.0.1", 8443)));
  // Removing both variables gives the default address to check and keeps these values from later
  // tests in the same process.
  set_env("VELKARO_SERVER");
  set_env("VELKARO_SERVER_CERT");
  EXPECT_EQ(configured_server_address(), ServerAddress{});
}

TEST(Keepalive, OnceEachPeriodAndNoBurstAfterAStall) {
  using namespace std::chrono;
  const Keepalive::Clock::time_point t0{};
  Keepalive k(seconds(30), t0);
  // The calls depend on their order: a true answer at 30 starts a new wait, which is why 31 is
  // false.
  EXPECT_FALSE(k.due(t0));
  EXPECT_FALSE(k.due(t0 + seconds(29)));
  EXPECT_TRUE(k.due(t0 + seconds(30)));
  EXPECT_FALSE(k.due(t0 + seconds(31)));
  // Held up for ten periods (a modal box, a sleeping laptop): one greeting, then the next a period later.
  EXPECT_TRUE(k.due(t0 + seconds(330)));
  EXPECT_FALSE(k.due(t0 + seconds(359)));
  EXPECT_TRUE(k.due(t0 + seconds(360)));
}

TEST(Keepalive, IntervalFromTheEnvironment) {
  using namespace std::chrono;
  const std::pair<const char*, milliseconds> cases[] = {
      {"1", seconds(1)},   {"45", seconds(45)},   {"3600", seconds(3600)},
      {"0", seconds(30)},  {"3601", seconds(30)}, {"-5", seconds(30)},
      {"2s", seconds(30)}, {"", seconds(30)},     {"99999999999999999999", seconds(30)}};
  for (const auto& [text, interval] : cases) {
    // The variable changes on each pass, so keepalive_interval has to read it afresh at each call.
    // Whole numbers from 1 to 3600 are taken; anything else gives 30 seconds.
    set_env("VELKARO_KEEPALIVE_SECONDS", text);
    EXPECT_EQ(keepalive_interval(), interval) << text;
  }
  set_env("VELKARO_KEEPALIVE_SECONDS");
  EXPECT_EQ(keepalive_interval(), seconds(30));
}
