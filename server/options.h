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
  bool help = false;
};

// Reads the arguments (without the program name) over the defaults, the port
// first from `port_env` (VELKARO_SERVER_PORT) when given. On a bad value,
// returns nothing and says why in `why` (when given).
std::optional<Options> parse_options(const std::vector<std::string>& args, const char* port_env,
                                     std::string* why = nullptr);

extern const char* const USAGE_TEXT;

}  // namespace server
