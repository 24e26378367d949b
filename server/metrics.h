// What the server counts for its operators, and the Prometheus text that shows it.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace server {

struct Gauges {
  std::size_t connections = 0;
  std::size_t games = 0;
  std::size_t public_games = 0;  // listed for strangers to join (none are yet)
  std::uint64_t lines_relayed = 0;
  std::uint64_t resumes = 0;  // games taken up again after a dropped connection (none are yet)
};

class Metrics {
 public:
  // A connection closed for this reason; the words after a colon (a system's
  // error text) are not part of the reason.
  void disconnected(std::string_view reason);
  // The exposition text: one HELP and TYPE line and the samples for each metric.
  std::string text(const Gauges& now) const;

 private:
  std::map<std::string, std::uint64_t, std::less<>> disconnections_;
};

// What an HTTP request asks of the metrics responder, read from its first bytes.
enum class MetricsRequest {
  Incomplete,  // the head has not ended yet
  Metrics,     // GET /metrics
  NotFound,    // another path
  Bad,         // not an HTTP GET request line
};
MetricsRequest read_metrics_request(std::string_view head);

// The whole HTTP/1.0 answer to it (never asked for Incomplete).
std::string metrics_response(MetricsRequest request, const std::string& body);

}  // namespace server
