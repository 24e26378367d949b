/*
 * Turns the command line and one environment value into a checked Options, or into nothing with a
 * reason. Numbers are parsed strictly within a range, the arguments are walked once from left to
 * right, and rules that tie two options together are checked after the walk, so their order does
 * not matter. A separate function derives a connection count from the process's file limit.
 */
#include "server/options.h"

#include <algorithm>
#include <charconv>

namespace server {

// Written by hand, not built from the parser: a changed option, default or limit must be changed
// here too.
const char* const USAGE_TEXT =
    "Usage: velkaro-server [options]\n"
    "  --port N              TCP port to listen on (default 8005; 0 picks a free one;\n"
    "                        the environment variable VELKARO_SERVER_PORT sets it too)\n"
    "  --bind ADDRESS        listen on this address only (default: every address)\n"
    "  --max-connections N   connections in total (default: the process's file limit\n"
    "                        less 64, at least 16 and at most 100000)\n"
    "  --max-per-address N   connections from one address (default 20)\n"
    "  --idle-timeout S      close a connection silent for S seconds (default 1800)\n"
    "  --max-line BYTES      close a connection that sends a longer line (default 8192)\n"
    "  --max-queued BYTES    cut off a client whose unread messages pass this\n"
    "                        (default 1048576)\n"
    "  --line-seconds S      close a connection that has not finished a line S seconds\n"
    "                        after its first byte (default 10)\n"
    "  --stall-seconds S     cut off a client that takes none of its piled-up messages\n"
    "                        for S seconds (default 10)\n"
    "  --metrics-port N      serve Prometheus metrics on 127.0.0.1:N at /metrics\n"
    "  --tls-cert FILE --tls-key FILE\n"
    "                        speak TLS with this certificate (PEM chain) and key\n"
    "  --nats URL            share one pool of games with other processes through the\n"
    "                        NATS server at URL (nats://host:port, JetStream enabled)\n"
    "  --beat-ms MS          with --nats: say this process is alive every MS\n"
    "                        milliseconds (default 500)\n"
    "  --silence-ms MS       with --nats: take a process silent this long for dead\n"
    "                        (default 3000; more than twice --beat-ms)\n"
    "  --help                show this text\n";

namespace {
// Accepts only a whole decimal number within low and high, both included. "80x" fails because
// parsing stops before the end, " 80" because spaces are not skipped, and a number too large for T
// through `ec`. `out` is untouched on failure, so a default survives.
template <typename T>
bool number(const std::string& text, T low, T high, T& out) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  if (value < low || value > high) return false;
  out = value;
  return true;
}

// Returning nullopt_t lets parse_options report and leave in one statement.
std::nullopt_t refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}
}  // namespace

std::optional<Options> parse_options(const std::vector<std::string>& args, const char* port_env, std::string* why) {
  Options options;
  // Starts from the default; the environment replaces it, and --port replaces both. A bad
  // environment value is refused even when --port is given, and an empty one counts as bad; a null
  // pointer means it is not set.
  unsigned long port = options.port;
  if (port_env && !number<unsigned long>(port_env, 0, 65535, port)) {
    return refuse(why, "VELKARO_SERVER_PORT is not a port number: " + std::string(port_env));
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto& name = args[i];
    if (name == "--help" || name == "-h") {
      // Parsing goes on after --help, so a later mistake is still refused.
      options.help = true;
      continue;
    }
    static const std::vector<std::string> known = {
        "--port",         "--max-connections", "--max-per-address", "--idle-timeout", "--nats",          "--max-line",
        "--max-queued",   "--beat-ms",         "--silence-ms",      "--line-seconds", "--stall-seconds", "--bind",
        "--metrics-port", "--tls-cert",        "--tls-key"};
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      return refuse(why, "unknown option: " + name);
    }
    if (i + 1 == args.size()) {
      return refuse(why, name + " needs a value");
    }
    // Takes the next argument as the value whatever it looks like, and moves `i` past it. When an
    // option is repeated, the last one wins.
    const auto& value = args[++i];
    bool ok = false;
    if (name == "--port") {
      ok = number<unsigned long>(value, 0, 65535, port);
    } else if (name == "--max-connections") {
      ok = number<std::size_t>(value, 1, 1000000, options.limits.max_connections);
      // Kept apart from the number, because a caller cannot tell a chosen count from the default
      // by its value.
      options.max_connections_given = true;
    } else if (name == "--max-per-address") {
      ok = number<std::size_t>(value, 1, 1000000, options.limits.max_per_address);
    } else if (name == "--max-line") {
      ok = number<std::size_t>(value, 64, 1 << 20, options.max_line_bytes);
    } else if (name == "--max-queued") {
      ok = number<std::size_t>(value, 4096, std::size_t{1} << 30, options.max_queued_bytes);
    } else if (name == "--beat-ms") {
      ok = number<unsigned>(value, 50, 60000, options.beat_ms);
    } else if (name == "--silence-ms") {
      ok = number<unsigned>(value, 100, 600000, options.silence_ms);
    } else if (name == "--line-seconds") {
      ok = number<unsigned>(value, 1, 3600, options.line_seconds);
    } else if (name == "--stall-seconds") {
      ok = number<unsigned>(value, 1, 3600, options.stall_seconds);
    } else if (name == "--metrics-port") {
      // Zero is refused here, unlike for --port, where it picks a free port.
      ok = number<std::uint16_t>(value, 1, 65535, options.metrics_port);
    } else if (name == "--bind" || name == "--tls-cert" || name == "--tls-key") {
      ok = !value.empty();
      (name == "--bind" ? options.bind : name == "--tls-cert" ? options.tls_cert : options.tls_key) = value;
    } else if (name == "--nats") {
      ok = !value.empty();
      options.nats_url = value;
    } else {
      // Only --idle-timeout is left here, at most seven days (604800 seconds). A name added to
      // `known` without its own branch would land here and set the idle time.
      ok = number<unsigned>(value, 1, 7 * 24 * 3600, options.idle_seconds);
    }
    if (!ok) {
      return refuse(why, "bad value for " + name + ": " + value);
    }
  }
  // A process must miss more than one beat before it is taken for dead.
  if (options.silence_ms <= 2 * options.beat_ms) {
    return refuse(why, "--silence-ms must be more than twice --beat-ms");
  }
  // True when exactly one of the two is given; both or neither pass.
  if (options.tls_cert.empty() != options.tls_key.empty()) {
    return refuse(why, "--tls-cert and --tls-key go together");
  }
  // The cast loses nothing: both sources were held to 65535.
  options.port = static_cast<std::uint16_t>(port);
  return options;
}

std::size_t connections_for_file_limit(std::uint64_t file_limit) {
  constexpr std::uint64_t margin = 64, low = 16, high = 100000;
  // Compares before subtracting, because an unsigned 50 - 64 would wrap to a huge number. A limit
  // of 1024 gives 960, a limit of 50 gives 0 and is raised to 16, and an unlimited one is cut to
  // 100000.
  const std::uint64_t room = file_limit > margin ? file_limit - margin : 0;
  return static_cast<std::size_t>(std::clamp(room, low, high));
}

}  // namespace server
