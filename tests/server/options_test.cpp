/*
 * Pins how the server's settings are put together: defaults first, then a port from the
 * environment, then the command line. A parse gives either a full set of options or nothing and a
 * reason in `why`; one test covers the accepted values and another the refused ones. A third
 * checks the function that turns the process's file limit into a connection cap.
 */
#include "server/options.h"

#include <gtest/gtest.h>

using namespace server;

TEST(Options, DefaultsEnvironmentAndArguments) {
  std::string why;
  // A null environment value means that none is set and leaves the default port. An empty string
  // is a value, and is refused in RefusesBadValues.
  auto defaults = parse_options({}, nullptr, &why);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->port, 8005);
  EXPECT_EQ(defaults->idle_seconds, 1800u);
  EXPECT_EQ(defaults->max_queued_bytes, 1u << 20);
  EXPECT_EQ(defaults->limits.max_connections, 1000u);
  EXPECT_EQ(defaults->limits.max_per_address, 20u);
  EXPECT_EQ(defaults->max_line_bytes, 8192u);
  EXPECT_EQ(defaults->beat_ms, 500u);
  EXPECT_EQ(defaults->silence_ms, 3000u);
  EXPECT_EQ(defaults->line_seconds, 10u);
  EXPECT_EQ(defaults->stall_seconds, 10u);
  // The flag tells a cap given on the command line from the default of 1000, which the number
  // alone can't show.
  EXPECT_FALSE(defaults->max_connections_given);
  EXPECT_TRUE(defaults->bind.empty());
  // 0 is what the option holds when no metrics port is given. Asking for 0 by hand is refused,
  // although `--port 0` is accepted.
  EXPECT_EQ(defaults->metrics_port, 0);
  EXPECT_TRUE(defaults->tls_cert.empty());

  auto from_env = parse_options({}, "9100", &why);
  ASSERT_TRUE(from_env);
  EXPECT_EQ(from_env->port, 9100);
  // The command line wins over the environment.
  auto both = parse_options({"--port", "0", "--idle-timeout", "1", "--max-connections", "7", "--max-per-address", "3"},
                            "9100", &why);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->port, 0);
  EXPECT_EQ(both->idle_seconds, 1u);
  EXPECT_EQ(both->limits.max_connections, 7u);
  EXPECT_EQ(both->limits.max_per_address, 3u);
  EXPECT_TRUE(both->nats_url.empty());  // alone unless told otherwise

  auto shared = parse_options({"--nats", "nats://127.0.0.1:4222"}, nullptr, &why);
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->nats_url, "nats://127.0.0.1:4222");

  // The silence allowed here is five beats, 1000 / 200. A silence of just two beats, 2000 against
  // 1000, is among the refused cases.
  auto tuned = parse_options({"--max-line", "100", "--max-queued", "65536", "--beat-ms", "200", "--silence-ms", "1000"},
                             nullptr, &why);
  ASSERT_TRUE(tuned) << why;
  EXPECT_EQ(tuned->max_line_bytes, 100u);
  EXPECT_EQ(tuned->max_queued_bytes, 65536u);
  EXPECT_EQ(tuned->beat_ms, 200u);
  EXPECT_EQ(tuned->silence_ms, 1000u);

  auto run = parse_options({"--line-seconds", "2", "--stall-seconds", "3", "--bind", "::1", "--metrics-port", "9090",
                            "--tls-cert", "c.pem", "--tls-key", "k.pem", "--max-connections", "5"},
                           nullptr, &why);
  ASSERT_TRUE(run) << why;
  EXPECT_EQ(run->line_seconds, 2u);
  EXPECT_EQ(run->stall_seconds, 3u);
  EXPECT_EQ(run->bind, "::1");
  EXPECT_EQ(run->metrics_port, 9090);
  EXPECT_EQ(run->tls_cert, "c.pem");
  EXPECT_EQ(run->tls_key, "k.pem");
  EXPECT_TRUE(run->max_connections_given);
}

TEST(Options, ConnectionCapFromTheFileLimit) {
  // The cap is the file limit less 64, held between 16 and 100000: 80 gives 16, 81 gives 17 and
  // 1024 gives 960. Limits below 64 must not wrap round in the unsigned subtraction and come out
  // huge.
  const std::pair<std::uint64_t, std::size_t> cases[] = {
      {0, 16}, {64, 16}, {80, 16}, {81, 17}, {1024, 960}, {100064, 100000}, {1u << 20, 100000}, {~0ull, 100000}};
  for (auto [files, cap] : cases) EXPECT_EQ(connections_for_file_limit(files), cap) << files;
}

TEST(Options, RefusesBadValues) {
  struct Case {
    std::vector<std::string> args;
    const char* env;
  };
  const std::vector<Case> cases = {
      {{"--port", "65536"}, nullptr},
      {{"--port", "-1"}, nullptr},
      {{"--port"}, nullptr},
      {{"--port", "80x"}, nullptr},
      {{"--idle-timeout", "0"}, nullptr},
      {{"--max-connections", ""}, nullptr},
      {{"--frobnicate"}, nullptr},
      {{"--nats"}, nullptr},
      {{"--nats", ""}, nullptr},
      {{"--max-line", "10"}, nullptr},
      {{"--max-queued", "100"}, nullptr},
      {{"--beat-ms", "0"}, nullptr},
      // A process must be able to miss a beat before it counts as dead.
      {{"--beat-ms", "1000", "--silence-ms", "2000"}, nullptr},
      {{"--silence-ms", "900"}, nullptr},
      {{"--line-seconds", "0"}, nullptr},
      {{"--stall-seconds", "x"}, nullptr},
      {{"--metrics-port", "0"}, nullptr},
      {{"--bind", ""}, nullptr},
      // A certificate needs its key, and the key its certificate.
      {{"--tls-cert", "c.pem"}, nullptr},
      {{"--tls-key", "k.pem"}, nullptr},
      {{}, "http"},
      {{}, ""},
  };
  // `why` is new for each row, so a reason found in it was written by this refusal and isn't left
  // over from the row before.
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(parse_options(c.args, c.env, &why));
    EXPECT_FALSE(why.empty());
  }
}
