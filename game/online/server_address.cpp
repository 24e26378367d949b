/*
 * Turns the server setting into a host, a port and a TLS flag. The environment is read first, then
 * the text loses its scheme, is split into host and port, and the port's digits are checked. A
 * fault in any part rejects the whole text, and the caller then uses the defaults.
 */
#include "game/online/server_address.h"

#include <cstdlib>

namespace game {

namespace {

std::optional<unsigned short> parse_port(std::string_view digits) {
  // Five digits keep value below 100000, so it cannot overflow before the range check: "00080"
  // gives 80, "65536" nothing.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + unsigned(c - '0');
  }
  if (value == 0 || value > 65535) return std::nullopt;
  return static_cast<unsigned short>(value);
}

}  // namespace

std::optional<ServerAddress> parse_server_address(std::string_view text) {
  ServerAddress address;
  constexpr std::string_view TLS = "tls://";
  if (text.starts_with(TLS)) {
    address.tls = true;
    text.remove_prefix(TLS.size());
  }
  std::string_view host = text, port;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // For "[::1]:9000" close is 4, so host is "::1" and rest is ":9000".
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    if (text.find(':', colon + 1) != std::string_view::npos) {
      host = text;  // a bare IPv6 address: no port can follow it unbracketed
    } else {
      host = text.substr(0, colon);
      port = text.substr(colon + 1);
      if (port.empty()) return std::nullopt;
    }
  }
  if (host.empty()) return std::nullopt;
  address.host = std::string(host);
  // Without a port the default 8005 stays; "host:" was already refused above.
  if (!port.empty()) {
    const auto number = parse_port(port);
    if (!number) return std::nullopt;
    address.port = *number;
  }
  return address;
}

ServerAddress configured_server_address() {
  const char* setting = std::getenv("VELKARO_SERVER");
  if (setting == nullptr || *setting == '\0') return {};
  auto address = parse_server_address(setting).value_or(ServerAddress{});
  if (const char* cert = std::getenv("VELKARO_SERVER_CERT"); address.tls && cert != nullptr) address.cert_file = cert;
  return address;
}

}  // namespace game
