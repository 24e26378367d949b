/*
 * Checks the metrics page from both sides: the text, built from counters kept in the object and
 * current figures passed in by the caller, and the small HTTP exchange around it. There a request
 * head is first put into a class, and the class then picks the status line of the response.
 */
#include "server/metrics.h"

#include <gtest/gtest.h>

using namespace server;

TEST(Metrics, TextCountsDisconnectionsByReason) {
  Metrics metrics;
  // The label is the part before the colon, so two different read failures add up to one series
  // with the value 2.
  for (const char* reason :
       {"idle", "read failed: Connection reset by peer", "read failed: Broken pipe", "idle", "closed by the client"})
    metrics.disconnected(reason);
  const auto text = metrics.text({.connections = 3, .games = 1, .lines_relayed = 42});
  // The line ends on both sides make a sample match a whole line, so 3 can't pass as the start of
  // 30. Figures left out of the call must still show as 0.
  for (const char* sample :
       {"\nvelkaro_connections 3\n", "\nvelkaro_games 1\n", "\nvelkaro_public_games 0\n",
        "\nvelkaro_lines_relayed_total 42\n", "\nvelkaro_disconnections_total{reason=\"idle\"} 2\n",
        "\nvelkaro_disconnections_total{reason=\"read failed\"} 2\n",
        "\nvelkaro_disconnections_total{reason=\"closed by the client\"} 1\n", "\nvelkaro_resumes_total 0\n",
        "\n# TYPE velkaro_disconnections_total counter\n"})
    EXPECT_NE(text.find(sample), std::string::npos) << sample;
  EXPECT_EQ(text.back(), '\n');
}

TEST(Metrics, ReadsTheRequest) {
  using R = MetricsRequest;
  // An empty line ends the head, with or without carriage returns. Until then the request is
  // Incomplete, unless it has already grown too long, as in the last two rows.
  const std::pair<std::string, R> cases[] = {
      {"GET /metrics HTTP/1.0\r\n\r\n", R::Metrics},
      {"GET /metrics HTTP/1.1\r\nHost: x\r\nAccept: */*\r\n\r\n", R::Metrics},
      {"GET /metrics HTTP/1.0\n\n", R::Metrics},
      {"GET /metrics HTTP/1.0\r\nHost: x\r\n", R::Incomplete},
      {"GET /met", R::Incomplete},
      {"", R::Incomplete},
      {"GET / HTTP/1.0\r\n\r\n", R::NotFound},
      {"GET /metrics?x=1 HTTP/1.0\r\n\r\n", R::NotFound},
      {"POST /metrics HTTP/1.0\r\n\r\n", R::Bad},
      {"GET /metrics\r\n\r\n", R::Bad},
      {"chess\n\n", R::Bad},
      {std::string(2000, 'G'), R::Bad},
      {"GET /metrics HTTP/1.0\r\n" + std::string(9000, 'h'), R::Bad},
  };
  for (const auto& [head, expected] : cases) EXPECT_EQ(read_metrics_request(head), expected) << head.substr(0, 40);
  EXPECT_TRUE(metrics_response(R::Metrics, "x 1\n").starts_with("HTTP/1.0 200 OK\r\n"));
  EXPECT_NE(metrics_response(R::Metrics, "x 1\n").find("\r\nContent-Length: 4\r\n"), std::string::npos);
  EXPECT_TRUE(metrics_response(R::Metrics, "x 1\n").ends_with("\r\n\r\nx 1\n"));
  EXPECT_TRUE(metrics_response(R::NotFound, "").starts_with("HTTP/1.0 404 "));
  EXPECT_TRUE(metrics_response(R::Bad, "").starts_with("HTTP/1.0 400 "));
}
