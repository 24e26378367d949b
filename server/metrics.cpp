/*
 * Counts closed connections by reason, renders those counts with a snapshot of other figures as
 * Prometheus text, and handles just enough HTTP to serve it. The first bytes of a request become a
 * MetricsRequest, and that value picks the answer, with the rendered text as the body when the
 * path matches. Only the disconnection counts are kept here; the other figures are passed in at
 * each rendering. Nothing here locks, so a count must not overlap another call on the same Metrics
 * from a second thread.
 */
#include "server/metrics.h"

namespace server {

namespace {
void metric(std::string& out, std::string_view name, std::string_view type, std::string_view help) {
  out.append("# HELP ").append(name).append(" ").append(help).append("\n");
  out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}
// A labelled sample brings its labels inside `name`; the HELP and TYPE lines take the bare name.
void sample(std::string& out, std::string_view name, std::uint64_t value) {
  out.append(name).append(" ").append(std::to_string(value)).append("\n");
}
}  // namespace

void Metrics::disconnected(std::string_view reason) {
  // Cuts at the first colon: "read: timed out" counts as "read". Without a colon, find gives npos
  // and the whole text stays.
  reason = reason.substr(0, reason.find(':'));
  auto it = disconnections_.find(reason);
  if (it == disconnections_.end()) it = disconnections_.emplace(std::string(reason), 0).first;
  ++it->second;
}

std::string Metrics::text(const Gauges& now) const {
  std::string out;
  metric(out, "velkaro_connections", "gauge", "Client connections open now.");
  sample(out, "velkaro_connections", now.connections);
  metric(out, "velkaro_games", "gauge", "Games open now, waiting for a guest or played.");
  sample(out, "velkaro_games", now.games);
  metric(out, "velkaro_public_games", "gauge", "Games listed for anyone to join.");
  sample(out, "velkaro_public_games", now.public_games);
  metric(out, "velkaro_lines_relayed_total", "counter", "Lines handed from a player to its partner.");
  sample(out, "velkaro_lines_relayed_total", now.lines_relayed);
  metric(out, "velkaro_disconnections_total", "counter", "Connections closed, by reason.");
  for (const auto& [reason, count] : disconnections_) {
    // Reasons are the server's own words: no quote or backslash to escape.
    sample(out, "velkaro_disconnections_total{reason=\"" + reason + "\"}", count);
  }
  metric(out, "velkaro_resumes_total", "counter", "Games taken up again after a dropped connection.");
  sample(out, "velkaro_resumes_total", now.resumes);
  return out;
}

MetricsRequest read_metrics_request(std::string_view head) {
  const auto line_end = head.find('\n');
  if (line_end == std::string_view::npos) {
    // A request line is short: a long one with no end is no request of ours.
    return head.size() > 1024 ? MetricsRequest::Bad : MetricsRequest::Incomplete;
  }
  // Even a wrong request line is judged only after a blank line ends the head, or once more than
  // 8192 bytes came without one.
  if (head.find("\r\n\r\n") == std::string_view::npos && head.find("\n\n") == std::string_view::npos)
    return head.size() > 8192 ? MetricsRequest::Bad : MetricsRequest::Incomplete;
  auto line = head.substr(0, line_end);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!line.starts_with("GET ")) return MetricsRequest::Bad;
  line.remove_prefix(4);
  const auto space = line.find(' ');
  if (space == std::string_view::npos || !line.substr(space + 1).starts_with("HTTP/")) return MetricsRequest::Bad;
  // "GET /metrics HTTP/1.1" leaves "/metrics" here. The match is exact, so "/metrics?x=1" is
  // NotFound.
  const auto path = line.substr(0, space);
  return path == "/metrics" ? MetricsRequest::Metrics : MetricsRequest::NotFound;
}

std::string metrics_response(MetricsRequest request, const std::string& body) {
  switch (request) {
    case MetricsRequest::Metrics:
      return "HTTP/1.0 200 OK\r\nContent-Type: text/plain; version=0.0.4\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    case MetricsRequest::NotFound:
      // The lengths 10 and 12 below count the fixed bodies with their newline; change them
      // together.
      return "HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 10\r\n\r\nNot found\n";
    default:
      return "HTTP/1.0 400 Bad Request\r\nContent-Type: text/plain\r\nContent-Length: 12\r\n\r\nBad request\n";
  }
}

}  // namespace server
