/*
 * Talks to speech-dispatcher in its line protocol, SSIP, over a non-blocking socket. open() has to
 * succeed before the other calls: it finds the address, connects, starts a local default server
 * when nobody listens there, and introduces the client. After that everything goes through
 * Link::request, which sends one request and reads one whole answer, so that the two stay in step.
 * Each public call turns its limit into a deadline that its requests share. Errors come back as a
 * sentence, with an empty string for success, and a failed call drops the link, so later ones
 * report no connection until open() is called again.
 */
#include "game/platform/ssip_channel.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <libspeechd.h>

#include "game/platform/ssip_voices.h"
#include "text/utf8.h"

extern char** environ;

namespace game {

namespace {

using Clock = std::chrono::steady_clock;

// Where the server listens.
struct Address {
  bool unix_socket = true;
  std::string path;  // of the unix socket
  std::string host;
  int port = 6560;  // the server's usual port
  // Decides whether starting a server here could help; the host is compared as text, without
  // looking it up.
  bool local() const { return unix_socket || host == "localhost" || host == "127.0.0.1" || host == "::1"; }
  std::string text() const { return unix_socket ? path : host + ":" + std::to_string(port); }
};

// The address in speech-dispatcher's notation, or why it is not one.
std::string parse_address(const std::string& text, Address& address) {
  const std::string unix_prefix = "unix_socket:";
  const std::string inet_prefix = "inet_socket:";
  const std::string bad = "The speech server's address \"" + text + "\" is not one (";
  if (text.starts_with(unix_prefix)) {
    address.unix_socket = true;
    address.path = text.substr(unix_prefix.size());
    if (address.path.empty()) return bad + "no socket path).";
    return {};
  }
  if (!text.starts_with(inet_prefix)) return bad + "expected unix_socket:PATH or inet_socket:HOST[:PORT]).";
  address.unix_socket = false;
  const std::string rest = text.substr(inet_prefix.size());
  const std::size_t colon = rest.rfind(':');
  // Without a colon rfind gives npos, so the whole rest is the host and the port keeps its
  // default: "localhost" gives port 6560, "localhost:7000" gives 7000.
  address.host = rest.substr(0, colon);
  if (colon != std::string::npos) {
    const std::string digits = rest.substr(colon + 1);
    // At most five digits reach stoi, so the largest value is 99999 and it cannot overflow; the
    // range check below then refuses 0 and anything from 65536 up.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
      return bad + "the port is not a number).";
    address.port = std::stoi(digits);
    if (address.port < 1 || address.port > 65535) return bad + "the port is out of range).";
  }
  if (address.host.empty()) return bad + "no host).";
  return {};
}

// The user's server as libspeechd finds it, so the game meets the server
// the screen reader and other programs use.
std::string default_address(Address& address) {
  char* error = nullptr;
  SPDConnectionAddress* found = spd_get_default_address(&error);
  std::string why;
  if (found == nullptr) {
    why = "No speech server address was found (" + std::string(error ? error : "no reason given") + ").";
  } else if (found->method == SPD_METHOD_UNIX_SOCKET && found->unix_socket_name != nullptr) {
    address.unix_socket = true;
    address.path = found->unix_socket_name;
  } else if (found->method == SPD_METHOD_INET_SOCKET && found->inet_socket_host != nullptr) {
    address.unix_socket = false;
    address.host = found->inet_socket_host;
    address.port = found->inet_socket_port;
  } else {
    why = "The speech server's address could not be read.";
  }
  // The strings have been copied into address by now, so the library's structure can go.
  if (found != nullptr) SPDConnectionAddress__free(found);
  std::free(error);
  return why;
}

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Never negative, because poll takes a negative timeout as "wait for ever"; past the deadline it
  // gets 0 and only looks.
  return left < 0 ? 0 : static_cast<int>(left);
}

// Waits until fd is ready for `events`; false at the deadline.
bool wait_for(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, remaining_ms(deadline));
    // An error or a hang-up on the socket also counts as ready; the caller learns of it from its
    // next call on the socket.
    if (n > 0) return true;
    if (n == 0) return false;
    // After a signal the loop polls again with the time that is left, so interruptions do not
    // stretch the deadline.
    if (errno != EINTR) return false;
  }
}

// A connected socket, or -1 with errno set (ETIMEDOUT at the deadline).
int connect_socket(const Address& address, Clock::time_point deadline) {
  int fd = -1;
  if (address.unix_socket) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // A path that just fills sun_path is refused too, as the copy below needs one more byte for
    // the closing NUL.
    if (address.path.size() >= sizeof(where.sun_path)) {
      errno = ENAMETOOLONG;
      return -1;
    }
    std::memcpy(where.sun_path, address.path.c_str(), address.path.size() + 1);
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof(where)) == 0) return fd;
  } else {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found) != 0 || !found) {
      errno = EHOSTUNREACH;
      return -1;
    }
    fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int result = fd < 0 ? -1 : connect(fd, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    if (fd < 0) return -1;
    if (result == 0) return fd;
  }
  if (errno == EINPROGRESS || errno == EAGAIN) {
    if (!wait_for(fd, POLLOUT, deadline)) {
      close(fd);
      errno = ETIMEDOUT;
      return -1;
    }
    // Writable only means that the attempt has ended, not that it worked; SO_ERROR holds the
    // outcome.
    int error = 0;
    socklen_t size = sizeof(error);
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return fd;
    errno = error != 0 ? error : ECONNREFUSED;
  }
  // close() may change errno, and open() decides by it whether to start a server.
  const int saved = errno;
  close(fd);
  errno = saved;
  return -1;
}

// Starts the user's server the way libspeechd does ("--spawn" starts it only
// where autospawn is allowed) and waits for the starter to finish.
std::string spawn_server(const Address& address, Clock::time_point deadline) {
  std::vector<std::string> args = {"speech-dispatcher", "--spawn", "--communication-method"};
  if (address.unix_socket) {
    args.insert(args.end(), {"unix_socket", "--socket-path", address.path});
  } else {
    args.insert(args.end(), {"inet_socket", "--port", std::to_string(address.port)});
  }
  // These pointers lead into the strings of args, which must not change or go away before the
  // spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The starter gets /dev/null for its three standard streams, so it neither reads the game's
  // input nor writes to its terminal.
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // Looks the program up on PATH and returns the error number itself instead of setting errno.
  const int failed = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed == ENOENT) return "speech-dispatcher is not installed.";
  if (failed != 0) return "speech-dispatcher could not be started (" + std::string(std::strerror(failed)) + ").";
  for (;;) {
    int status = 0;
    // Polled without blocking, every 20 ms, so that a starter that hangs can still be given up at
    // the deadline.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done < 0 && errno == ECHILD) return {};  // reaped elsewhere: try the socket
    // It refuses where autospawn is off or the socket is not the one it is
    // set up for.
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "speech-dispatcher did not start.";
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // Collects the killed child, which would otherwise stay behind as a zombie.
      waitpid(pid, nullptr, 0);
      return "speech-dispatcher did not start in time.";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

// Copies the text piece by piece: valid characters unchanged, a run of line breaks or NULs as one
// space, each invalid byte as '?'. So "Hi\r\n\nyou" becomes "Hi you". say() relies on the result
// being a single line.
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
    // Overlong forms, surrogates and values past U+10FFFF count as invalid, as the server rejects those too.
    const std::size_t len = text::decode_utf8(text, i).bytes;
    // Only one byte is skipped, so decoding picks up again at the next valid character.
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

// One open connection: its socket and what has been read past the last answer.
struct SsipChannel::Link {
  int fd = -1;
  // The address as text, for error messages only.
  std::string where;
  std::string unread;
  bool voice_set = false;  // SYNTHESIS_VOICE was sent on this link

  ~Link() {
    if (fd < 0) return;
    // Polite, but never waited for.
    static const char quit[] = "QUIT\r\n";
    // MSG_NOSIGNAL matters when the server has gone: the write would otherwise raise SIGPIPE and
    // could end the game. The length leaves out the literal's closing NUL.
    [[maybe_unused]] const ssize_t ignored = send(fd, quit, sizeof quit - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    close(fd);
  }

  std::string lost() const { return "The connection to the speech server at " + where + " was lost."; }
  std::string silent() const { return "The speech server at " + where + " does not answer."; }

  std::string send_all(const std::string& data, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      // send() may take only part of the data, so sent marks where the next round goes on.
      const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        if (!wait_for(fd, POLLOUT, deadline)) return silent();
      } else {
        return lost();
      }
    }
    return {};
  }

  // Reads one whole answer ("NNN-..." lines, then "NNN ..."), each line
  // appended to *body when given; its code, or -1 with *why set.
  int answer(Clock::time_point deadline, std::string* why, std::string* body) {
    for (;;) {
      std::size_t end;
      while ((end = unread.find("\r\n")) != std::string::npos) {
        const std::string line = unread.substr(0, end);
        // Only the line just read is removed; whatever came in after it stays for the next round
        // or the next answer.
        unread.erase(0, end + 2);
        if (body) body->append(line).append("\r\n");
        // The first non-digit must be the space at index 3: "225 OK" ends the answer with 225,
        // while "225-more" has a dash there and reading goes on.
        if (line.size() >= 4 && line[3] == ' ' && line.find_first_not_of("0123456789") == 3)
          return std::stoi(line.substr(0, 3));
      }
      // Whole lines have been taken out above, so this limits a single line that never ends, not
      // the length of an answer.
      if (unread.size() > 64 * 1024) {
        *why = "The speech server at " + where + " answers what cannot be read.";
        return -1;
      }
      if (!wait_for(fd, POLLIN, deadline)) {
        *why = silent();
        return -1;
      }
      char buffer[4096];
      const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      // A result of 0 means the server closed the connection, and falls through to the lost case.
      if (n > 0) {
        unread.append(buffer, static_cast<std::size_t>(n));
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        continue;
      } else {
        *why = lost();
        return -1;
      }
    }
  }

  // Sends a request and reads its answer (into *body when given); empty when
  // the answer says it worked (2xx).
  std::string request(const std::string& line, Clock::time_point deadline, std::string* body = nullptr) {
    if (std::string why = send_all(line, deadline); !why.empty()) return why;
    std::string why;
    const int code = answer(deadline, &why, body);
    if (code < 0) return why;
    // A refusal still leaves a whole answer read, but the channel's methods treat it like a lost
    // connection and drop the link.
    if (code < 200 || code > 299)
      return "The speech server at " + where + " refused a request (answer " + std::to_string(code) + ").";
    return {};
  }
};

SsipChannel::SsipChannel(std::string address) : address_(std::move(address)) {}

// Defined here, where Link is a complete type, as destroying the link needs it.
SsipChannel::~SsipChannel() = default;

std::string SsipChannel::open(std::chrono::milliseconds limit) {
  // The old link goes first, so a failed open leaves no link at all rather than a stale one.
  link_.reset();
  const auto deadline = Clock::now() + limit;
  Address address;
  const bool by_default = address_.empty();
  if (std::string why = by_default ? default_address(address) : parse_address(address_, address); !why.empty())
    return why;
  int fd = connect_socket(address, deadline);
  // Only the default server on this machine is started. ENOENT means there is no socket file,
  // ECONNREFUSED that nobody listens; other errors would not be cured by a start.
  if (fd < 0 && by_default && address.local() && (errno == ENOENT || errno == ECONNREFUSED)) {
    // Put together before spawn_server, whose own system calls can change errno.
    const std::string unreachable =
        "No speech server can be reached at " + address.text() + " (" + std::strerror(errno) + "), and ";
    if (std::string why = spawn_server(address, deadline); !why.empty()) return unreachable + why;
    // The starter may end a moment before the socket takes connections.
    do {
      fd = connect_socket(address, deadline);
      // Leaves before the pause, so fd and errno still tell of the last attempt in the checks
      // below.
      if (fd >= 0 || Clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (errno == ENOENT || errno == ECONNREFUSED);
  }
  if (fd < 0) {
    if (errno == ETIMEDOUT) return "The speech server at " + address.text() + " does not answer.";
    return "No speech server can be reached at " + address.text() + " (" + std::strerror(errno) + ").";
  }
  // Kept local until both settings are accepted; an early return closes the socket and link_ stays
  // empty.
  auto link = std::make_unique<Link>();
  link->fd = fd;
  link->where = address.text();
  const char* user = std::getenv("USER");
  const std::string name = std::string(user && *user ? user : "user") + ":Velkaro:main";
  if (std::string why = link->request("SET self CLIENT_NAME " + name + "\r\n", deadline); !why.empty()) return why;
  // "message": each text waits behind the one before; with "text" each new
  // one would cut off the last.
  if (std::string why = link->request("SET self PRIORITY message\r\n", deadline); !why.empty()) return why;
  link_ = std::move(link);
  return {};
}

std::string SsipChannel::say(const std::string& text, bool interrupt, std::chrono::milliseconds limit) {
  if (!link_) return "There is no connection to the speech server.";
  const auto deadline = Clock::now() + limit;
  std::string why;
  // If the cancel fails, nothing is spoken. With an empty text, the cancel is all that is sent.
  if (interrupt) why = link_->request("CANCEL self\r\n", deadline);
  if (why.empty() && !text.empty()) {
    // The server must accept SPEAK before the text follows; the lone dot after the text ends the
    // message and brings the second answer.
    why = link_->request("SPEAK\r\n", deadline);
    // A line starting with a dot has it doubled, so that "." alone cannot end
    // the message early.
    std::string body = speakable(text);
    // One check at the start is enough because speakable() leaves a single line: ".5" goes out as
    // "..5".
    if (body.starts_with('.')) body.insert(0, 1, '.');
    if (why.empty()) why = link_->request(body + "\r\n.\r\n", deadline);
  }
  // After a timeout the late answer could still arrive and be taken for the next request's, so the
  // link cannot be used again.
  if (!why.empty()) link_.reset();
  return why;
}

std::string SsipChannel::apply(const SpeechSettings& settings, std::chrono::milliseconds limit) {
  if (!link_) return "There is no connection to the speech server.";
  const auto deadline = Clock::now() + limit;
  std::string why;
  // Stays false for an empty voice name and for one the server does not offer; both mean the
  // server's default voice.
  bool listed = false;
  if (!settings.voice.empty()) {
    std::string body;
    why = link_->request("LIST SYNTHESIS_VOICES\r\n", deadline, &body);
    for (const SpeechVoice& voice : parse_synthesis_voices(body)) listed |= voice.name == settings.voice;
  }
  // The protocol can name a voice but not unname one: the server's default
  // voice comes back only on a new link.
  if (why.empty() && !listed && link_->voice_set)
    why = open(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
  // Comes after the possible reopening, because the rate belongs to the connection and a new one
  // has to be told again. A rate of 140 is sent as 100.
  if (why.empty()) {
    const int rate = std::clamp(settings.rate, -100, 100);
    why = link_->request("SET self RATE " + std::to_string(rate) + "\r\n", deadline);
  }
  if (why.empty() && listed) {
    why = link_->request("SET self SYNTHESIS_VOICE " + settings.voice + "\r\n", deadline);
    // Remembered so that a later change back to the default voice knows it needs a new link.
    link_->voice_set = true;
  }
  if (!why.empty()) link_.reset();
  return why;
}

std::string SsipChannel::list_voices(VoiceListing& listing, std::chrono::milliseconds limit) {
  if (!link_) return "There is no connection to the speech server.";
  std::string body;
  if (std::string why = link_->request("LIST SYNTHESIS_VOICES\r\n", Clock::now() + limit, &body); !why.empty()) {
    link_.reset();
    return why;
  }
  listing.voices = parse_synthesis_voices(body);
  // An empty list is not a failure of the connection: the reason goes into the listing, the link
  // stays open and the call succeeds.
  if (listing.voices.empty()) listing.why = "The speech server lists no voices.";
  return {};
}

}  // namespace game
