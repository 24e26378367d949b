// Any bytes from three clients, in any chunks, to the game server's line
// handling: framing with its length cap, commands, the relay and its limits.
// Aborts when a message leaves half-framed, when a client could read "joined"
// or "quit" that the server did not make, or when a game's pairing breaks.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "server/command.h"
#include "server/framing.h"
#include "server/metrics.h"
#include "server/registry.h"
#include "server/relay.h"

using namespace server;

namespace {

struct CheckingOutbox : Outbox {
  std::set<PlayerId> open;
  std::set<PlayerId> closing;
  // While a "send" line is handled, the one message that may leave is its text.
  const std::string_view* relaying = nullptr;
  void send(PlayerId to, std::string wire) override {
    if (!open.contains(to) && !closing.contains(to)) std::abort();
    if (wire.size() < 2 || !wire.ends_with("\r\n")) std::abort();
    auto message = std::string_view(wire).substr(0, wire.size() - 2);
    if (message.find('\n') != std::string_view::npos) std::abort();
    if (message.find("\r\n") != std::string_view::npos) std::abort();
    auto kind = message_kind(message);
    if ((kind == "joined" || kind == "quit") && (message != kind || relaying)) std::abort();
    if (relaying && message != *relaying) std::abort();
  }
  void close(PlayerId who) override { closing.insert(who); }
  void log(std::string) override {}
};

}  // namespace

// The same bytes as the head of a request to the metrics responder: read
// whole or in two parts, it is read the same once complete.
void check_metrics_request(std::string_view bytes) {
  const auto whole = read_metrics_request(bytes);
  if (whole == MetricsRequest::Incomplete) return;
  for (std::size_t cut = 0; cut < bytes.size() && cut < 64; ++cut) {
    const auto part = read_metrics_request(bytes.substr(0, cut));
    if (part != MetricsRequest::Incomplete && part != MetricsRequest::Bad && part != whole) std::abort();
  }
  if (!metrics_response(whole, "x 1\n").starts_with("HTTP/1.0 ")) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  check_metrics_request(std::string_view(reinterpret_cast<const char*>(data), size));
  std::uint32_t counter = 0;
  LocalRegistry games([&] { return (counter++ * 7919u) % 4u; });  // few codes: collisions are likely
  CheckingOutbox out;
  Relay relay(games, out, Limits{.max_connections = 4, .max_per_address = 3});
  std::map<PlayerId, LineFramer> framers;
  PlayerId next = 1;
  auto now = Clock::time_point{} + std::chrono::hours(1);
  PlayerId slot[3] = {0, 0, 0};
  auto connect = [&](int s) {
    PlayerId id = next++;
    out.open.insert(id);
    if (relay.admit(id, s == 2 ? "b" : "a")) {
      framers.emplace(id, LineFramer(48));
      slot[s] = id;
    } else {
      relay.gone(id, "refused");
      out.open.erase(id);
      slot[s] = 0;
    }
  };
  auto disconnect = [&](int s) {
    if (!slot[s]) return;
    relay.gone(slot[s], "gone");
    framers.erase(slot[s]);
    out.open.erase(slot[s]);
    slot[s] = 0;
  };
  for (int s = 0; s < 3; ++s) connect(s);

  std::size_t i = 0;
  while (i < size) {
    std::uint8_t op = data[i++];
    int s = op % 3;
    switch ((op / 3) % 4) {
      case 0:
      case 1: {  // a chunk of bytes from a client
        std::size_t length = std::min<std::size_t>(size - i, 1 + (op >> 4));
        std::string_view chunk(reinterpret_cast<const char*>(data + i), length);
        i += length;
        if (!slot[s]) break;
        std::vector<std::string> lines;
        bool ok = framers.at(slot[s]).feed(chunk, lines);
        for (const auto& line : lines) {
          if (line.size() > 48 || line.find('\n') != std::string::npos) std::abort();
          if (!slot[s] || out.closing.contains(slot[s])) break;
          auto command = parse_command(line);
          out.relaying = command.kind == Command::Kind::Send ? &command.argument : nullptr;
          relay.line(slot[s], line, now);
          out.relaying = nullptr;
        }
        if (!ok) disconnect(s);
        break;
      }
      case 2:  // a client leaves and another comes
        disconnect(s);
        connect(s);
        break;
      case 3:
        now += std::chrono::seconds(op);
        break;
    }
    // Pairing stays symmetric.
    for (int k = 0; k < 3; ++k) {
      if (!slot[k]) continue;
      if (auto partner = games.partner(slot[k]); partner && games.partner(*partner) != slot[k]) std::abort();
    }
  }
  relay.shutdown();
  return 0;
}
