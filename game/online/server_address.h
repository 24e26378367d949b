// Where the game server is: the VELKARO_SERVER setting, "host" or
// "host:port" ("[v6 address]:port" for an IPv6 literal), else localhost:8005.
// "tls://" before it asks for TLS, the server's certificate verified against
// the system's store, or the one file VELKARO_SERVER_CERT names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct ServerAddress {
  std::string host = "localhost";
  unsigned short port = 8005;
  bool tls = false;
  std::string cert_file;  // with tls: the certificates trusted instead of the system's
  bool operator==(const ServerAddress&) const = default;
};

// Nothing when the text is no address (an empty host, a port outside 1-65535).
std::optional<ServerAddress> parse_server_address(std::string_view text);

// The setting's address; the default when it is unset, empty or malformed.
ServerAddress configured_server_address();

}  // namespace game
