// The server's command line and environment.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "relay.h"

namespace velkaro::server {

struct Options {
  std::uint16_t port = 8005;
  Limits limits;
  unsigned idle_seconds = 30 * 60;
  std::size_t max_queued_bytes = 1 << 20;
  std::string nats_url;  // empty: this process serves alone
  bool help = false;
};

// Reads the arguments (without the program name) over the defaults, the port
// first from `port_env` (VELKARO_SERVER_PORT) when given. On a bad value,
// returns nothing and sets `error`.
std::optional<Options> parse_options(const std::vector<std::string>& args, const char* port_env,
                                     std::string& error);

extern const char* const usage_text;

}  // namespace velkaro::server
