#include "game/platform/speechd_output.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include <pthread.h>

#include <libspeechd.h>

#include "reporter/error_reporter.h"

namespace game {

namespace {

// libspeechd writes to its socket without MSG_NOSIGNAL, so a write to a server
// that has gone away raises SIGPIPE, which would end the whole game. While one
// of these lives, SIGPIPE is held back in this thread; one raised meanwhile is
// taken off the pending set before the old mask comes back, so the failed call
// merely returns an error.
class HoldBrokenPipe {
 public:
  HoldBrokenPipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    already_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &saved_);
  }
  ~HoldBrokenPipe() {
    if (!already_pending_) {
      const timespec no_wait{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &no_wait) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  HoldBrokenPipe(const HoldBrokenPipe&) = delete;
  HoldBrokenPipe& operator=(const HoldBrokenPipe&) = delete;

 private:
  sigset_t pipe_;
  sigset_t saved_;
  bool already_pending_ = false;
};

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes
// there are not one (overlong forms, surrogates and values past U+10FFFF
// included, as the server rejects those too).
std::size_t utf8_length(const std::string& s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t len;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return len;
}

// What the server can take: it passes a message on to its output module line
// by line, up to a line holding a lone dot, so a text with line breaks can end
// early there and garble what follows; and after a text that is not UTF-8 it
// refuses every later request on the connection. So a run of line breaks (or
// NULs) becomes one space, and each byte that is not part of valid UTF-8 a '?'.
std::string speakable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool after_break = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n' || c == '\r' || c == '\0') {
      if (!after_break) out += ' ';
      after_break = true;
      ++i;
      continue;
    }
    after_break = false;
    const std::size_t len = utf8_length(text, i);
    if (len == 0) {
      out += '?';
      ++i;
    } else {
      out.append(text, i, len);
      i += len;
    }
  }
  return out;
}

}  // namespace

struct SpeechDispatcherOutput::Connection {
  SPDConnection* spd = nullptr;
  ~Connection() {
    if (spd) {
      HoldBrokenPipe hold;
      spd_close(spd);
    }
  }
};

namespace {

// An address in speech-dispatcher's own notation, with the strings it points to.
struct Address {
  std::string socket_path;
  std::string host;
  SPDConnectionAddress spd{};
};

void parse_address(const std::string& text, Address& address) {
  const auto bad = [&](const char* why) {
    return reporter::TracedError("cannot reach the speech server: bad address \"" + text +
                              "\" (" + why + ")");
  };
  const std::string unix_prefix = "unix_socket:";
  const std::string inet_prefix = "inet_socket:";
  if (text.starts_with(unix_prefix)) {
    address.socket_path = text.substr(unix_prefix.size());
    if (address.socket_path.empty()) throw bad("no socket path");
    address.spd.method = SPD_METHOD_UNIX_SOCKET;
    address.spd.unix_socket_name = address.socket_path.data();
  } else if (text.starts_with(inet_prefix)) {
    const std::string rest = text.substr(inet_prefix.size());
    const std::size_t colon = rest.rfind(':');
    address.host = rest.substr(0, colon);
    int port = 6560;  // the server's usual port
    if (colon != std::string::npos) {
      const std::string digits = rest.substr(colon + 1);
      if (digits.empty() || digits.size() > 5 ||
          digits.find_first_not_of("0123456789") != std::string::npos)
        throw bad("the port is not a number");
      port = std::stoi(digits);
      if (port < 1 || port > 65535) throw bad("the port is out of range");
    }
    if (address.host.empty()) throw bad("no host");
    address.spd.method = SPD_METHOD_INET_SOCKET;
    address.spd.inet_socket_host = address.host.data();
    address.spd.inet_socket_port = port;
  } else {
    throw bad("expected unix_socket:PATH or inet_socket:HOST[:PORT]");
  }
}

}  // namespace

SpeechDispatcherOutput::SpeechDispatcherOutput(const std::string& address)
    : connection_(std::make_unique<Connection>()) {
  Address parsed;
  const SPDConnectionAddress* where = nullptr;  // null: libspeechd's default
  int autospawn = 1;
  if (!address.empty()) {
    parse_address(address, parsed);
    where = &parsed.spd;
    autospawn = 0;
  }
  char* error = nullptr;
  {
    HoldBrokenPipe hold;
    connection_->spd =
        spd_open2("Velkaro", "main", nullptr, SPD_MODE_SINGLE, where, autospawn, &error);
  }
  if (!connection_->spd) {
    std::string why = error ? error : "no reason given";
    std::free(error);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    throw reporter::TracedError("cannot reach the speech server: " + why);
  }
  std::free(error);
}

SpeechDispatcherOutput::~SpeechDispatcherOutput() = default;

void SpeechDispatcherOutput::say(const std::string& text, bool interrupt) {
  HoldBrokenPipe hold;
  if (interrupt && spd_cancel(connection_->spd) != 0)
    throw reporter::TracedError("the speech server did not stop the speech (connection lost?)");
  // An empty message leaves the server waiting for more and the call hanging.
  if (text.empty()) return;
  // SPD_MESSAGE waits behind earlier messages; with SPD_TEXT each new text
  // would cut off the one before it, whether said or still waiting.
  if (spd_say(connection_->spd, SPD_MESSAGE, speakable(text).c_str()) < 0)
    throw reporter::TracedError("the speech server did not take the text (connection lost?)");
}

}  // namespace game
