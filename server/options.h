// The server's command line and environment.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/relay.h"

namespace server {

struct Options {
  std::uint16_t port = 8005;
  Limits limits;
  unsigned idle_seconds = 30 * 60;
  std::size_t max_queued_bytes = 1 << 20;  // unread output past this cuts a reader off
  std::size_t max_line_bytes = 8192;       // a longer line closes its connection
  std::string nats_url;                    // empty: this process serves alone
  unsigned beat_ms = 500;                  // with NATS: how often this process says it is alive
  unsigned silence_ms = 3000;              // with NATS: a process silent this long is taken for dead
  unsigned line_seconds = 10;              // a line must end this long after its first byte
  unsigned stall_seconds = 10;             // a reader whose queue is held up this long without taking a byte is cut
  bool max_connections_given = false;      // else it follows the file limit (connections_for_file_limit)
  std::string bind;                        // the address to listen on; empty: every address
  std::uint16_t metrics_port = 0;          // 0: no metrics
  std::string tls_cert, tls_key;           // both, or neither (plain TCP)
  bool help = false;
};

// Reads the arguments (without the program name) over the defaults, the port
// first from `port_env` (VELKARO_SERVER_PORT) when given. On a bad value,
// returns nothing and says why in `why` (when given).
std::optional<Options> parse_options(const std::vector<std::string>& args, const char* port_env,
                                     std::string* why = nullptr);

extern const char* const USAGE_TEXT;

// The default connection cap for a process allowed `file_limit` descriptors:
// a margin of 64 is kept for the listeners, the metrics, NATS and the log, and
// the cap never goes below 16 or above 100,000.
std::size_t connections_for_file_limit(std::uint64_t file_limit);

}  // namespace server
