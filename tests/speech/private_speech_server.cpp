/*
 * Runs a real speech server as a child process inside a throwaway folder and reads back the files
 * written there. The constructor fills in the configuration templates, forks, and polls the socket
 * until a connection succeeds; stop and restart work on the same folder and the stored child pid.
 * Tests learn what was spoken by polling text files for complete lines. A second, silent server
 * lives in the test process itself, where a thread accepts connections and keeps them open until
 * destruction.
 */
#include "private_speech_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef VELKARO_SPEECH_TEMPLATES
#error "VELKARO_SPEECH_TEMPLATES must name the folder holding the configuration templates"
#endif
#ifndef VELKARO_SPEECH_DISPATCHER
#define VELKARO_SPEECH_DISPATCHER "/usr/bin/speech-dispatcher"
#endif

namespace velkaro_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A file that does not exist reads as an empty string, so callers may poll for output before the
// first utterance is written.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_all(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // cannot loop for ever.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The socket path must fit in sockaddr_un, and the folder is pasted into the
// module's shell command, so the folder's name is kept short and plain.
fs::path temp_base() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  const std::string text = base.string();
  // With a base of 47 characters, the folder name adds 22 and "/run/speechd.sock" 17, making 86,
  // which fits Linux's 108-byte sun_path with its terminator.
  const bool plain = !error && text.size() < 48 &&
                     text.find_first_not_of(
                         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                         "0123456789/._-") == std::string::npos;
  return plain ? base : fs::path("/tmp");
}

// Tries a real connection, because a socket file can exist while nobody listens on it. The probe
// connection is closed at once.
bool socket_accepts(const fs::path& path) {
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof(where.sun_path)) return false;
  std::memcpy(where.sun_path, text.c_str(), text.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof(where)) == 0;
  close(fd);
  return ok;
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (temp_base() / "velkaro-speech-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temp folder: " + std::string(std::strerror(errno)));
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ignored);
}

PrivateSpeechServer::PrivateSpeechServer() {
  const fs::path& folder = folder_.path();
  for (const char* sub : {"conf/modules", "log", "run", "home", "config", "cache"})
    fs::create_directories(folder / sub);
  // This folder becomes XDG_RUNTIME_DIR, which must be accessible to its owner alone.
  fs::permissions(folder / "run", fs::perms::owner_all, fs::perm_options::replace);
  const fs::path templates = VELKARO_SPEECH_TEMPLATES;
  write_all(folder / "conf/speechd.conf",
            replace_all(read_all(templates / "speechd.conf.in"), "@FOLDER@", folder.string()));
  write_all(folder / "conf/modules/capture.conf",
            replace_all(read_all(templates / "capture.conf.in"), "@FOLDER@", folder.string()));
  start();
  try {
    wait_until_ready();
  } catch (...) {
    // The destructor does not run when the constructor throws, so the child has to be ended here.
    // The folder_ member is already complete and still removes itself.
    stop();
    throw;
  }
}

// The body runs before folder_ is destroyed, so the server has ended before its folder is deleted.
PrivateSpeechServer::~PrivateSpeechServer() { stop(); }

std::string PrivateSpeechServer::address() const {
  return "unix_socket:" + (folder_.path() / "run/speechd.sock").string();
}

void PrivateSpeechServer::start() {
  const fs::path& folder = folder_.path();
  const std::string program = VELKARO_SPEECH_DISPATCHER;
  // -s keeps the server in the foreground as our child; the rest sits in the
  // configuration. Its environment is built from scratch: no session bus, no
  // SPEECHD_ADDRESS, and every per-user folder inside the temp folder.
  std::vector<std::string> args = {program,        "--run-single",
                                   "--config-dir", (folder / "conf").string(),
                                   "--pid-file",   (folder / "run/speechd.pid").string()};
  const char* path_variable = getenv("PATH");
  std::vector<std::string> env = {
      "PATH=" + std::string(path_variable ? path_variable : "/usr/bin:/bin"),
      "HOME=" + (folder / "home").string(),
      "XDG_RUNTIME_DIR=" + (folder / "run").string(),
      "XDG_CONFIG_HOME=" + (folder / "config").string(),
      "XDG_CACHE_HOME=" + (folder / "cache").string(),
      "LANG=C.UTF-8",
  };
  // These arrays borrow the characters of args and env, so neither may change before execve, and
  // both arrays need a closing null pointer. They are built before the fork so that the child need
  // not allocate memory.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string output = (folder / "log/server.out").string();
  const pid_t parent = getpid();

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork: " + std::string(std::strerror(errno)));
  if (pid == 0) {
    // Should the test die without stopping it, the server goes too.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no death signal would ever come; a changed
    // parent pid reveals that case.
    if (getppid() != parent) _exit(127);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execve(program.c_str(), argv.data(), envp.data());
    // Reached only if execve failed. _exit skips the exit handlers and buffered output copied from
    // the parent, and wait_until_ready then reports wait status 127 * 256 = 32512.
    _exit(127);
  }
  pid_ = pid;
}

void PrivateSpeechServer::wait_until_ready() {
  const fs::path socket = folder_.path() / "run/speechd.sock";
  const auto give_up = std::chrono::steady_clock::now() + 60s;
  while (!socket_accepts(socket)) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child has been reaped and its pid may be reused, so it is forgotten here and stop()
      // will not signal a stranger. On the timeout below pid_ stays set, since that child still
      // needs stopping.
      pid_ = -1;
      throw std::runtime_error("the speech server ended at start-up (wait status " + std::to_string(status) + ")\n" +
                               logs());
    }
    if (std::chrono::steady_clock::now() > give_up)
      throw std::runtime_error("the speech server did not open its socket\n" + logs());
    std::this_thread::sleep_for(20ms);
  }
}

void PrivateSpeechServer::stop() {
  // Makes repeated calls harmless; kill with -1 would signal every process this user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto give_up = std::chrono::steady_clock::now() + 30s;
  int status = 0;
  // Zero means the child is still running; any other result ends the wait, and a successful one
  // has also reaped it.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(pid_, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait only collects the ended child and leaves
      // no zombie.
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  pid_ = -1;
}

// The folder stays, so address() remains valid. A socket file left by the old server refuses
// connections and does not count as ready.
void PrivateSpeechServer::restart() {
  stop();
  start();
  wait_until_ready();
}

namespace {

// The complete lines of the file; a line still being written has no newline
// yet and is left for later.
std::vector<std::string> complete_lines(const fs::path& file) {
  const std::string text = read_all(file);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // For example, "a\nb\nc" gives "a" and "b"; "c" appears once its newline has been written.
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Waits until a line of the file is `line` (or ends with it, with
// `ending`), or the deadline passes; then returns the lines.
std::vector<std::string> lines_once_there(const fs::path& file, const std::string& line, bool ending,
                                          std::chrono::seconds deadline) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    std::vector<std::string> lines = complete_lines(file);
    // Any line counts, including one from before the call, so waiting for a text already written
    // returns at once. On timeout the lines come back without an error, and the caller's own
    // comparison has to notice.
    for (const auto& l : lines)
      if (ending ? l.ends_with(line) : l == line) return lines;
    if (std::chrono::steady_clock::now() > give_up) return lines;
    std::this_thread::sleep_for(20ms);
  }
}

}  // namespace

std::vector<std::string> PrivateSpeechServer::said() const { return complete_lines(folder_.path() / "said.txt"); }

std::vector<std::string> PrivateSpeechServer::said_once_there(const std::string& text,
                                                              std::chrono::seconds deadline) const {
  return lines_once_there(folder_.path() / "said.txt", text, false, deadline);
}

std::vector<std::string> PrivateSpeechServer::voiced_once_there(const std::string& text,
                                                                std::chrono::seconds deadline) const {
  // The leading bar ties the match to the start of the text field: "Hello." matches "50.00|other
  // voice|Hello." but not a line ending in "|Say Hello."
  return lines_once_there(folder_.path() / "voiced.txt", "|" + text, true, deadline);
}

std::string PrivateSpeechServer::logs() const {
  const fs::path& folder = folder_.path();
  std::string all;
  for (const char* name : {"log/server.out", "log/speech-dispatcher.log", "log/capture.log"})
    all += std::string("--- ") + name + " ---\n" + read_all(folder / name);
  return all;
}

}  // namespace velkaro_test

namespace velkaro_test {

// The descriptors are set before the thread starts. After that, held belongs to the thread until
// it is joined, while accepted is atomic because tests read it meanwhile.
struct SilentSpeechServer::State {
  int listener = -1;
  int wake[2] = {-1, -1};  // written to end the thread
  std::atomic<int> accepted{0};
  std::vector<int> held;
  std::thread thread;
};

SilentSpeechServer::SilentSpeechServer() : state_(new State) {
  const std::string path = (folder_.path() / "silent.sock").string();
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  std::memcpy(where.sun_path, path.c_str(), path.size() + 1);
  state_->listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (state_->listener < 0 || bind(state_->listener, reinterpret_cast<const sockaddr*>(&where), sizeof(where)) != 0 ||
      listen(state_->listener, 16) != 0 || pipe(state_->wake) != 0)
    throw std::runtime_error("cannot make the silent speech server: " + std::string(std::strerror(errno)));
  // The thread captures the State pointer by value and does not touch the SilentSpeechServer
  // object.
  state_->thread = std::thread([state = state_] {
    for (;;) {
      pollfd fds[2] = {{state->listener, POLLIN, 0}, {state->wake[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
      // Checked before the listener, so shutdown wins even when connections are still waiting.
      if (fds[1].revents != 0) return;
      if (fds[0].revents != 0) {
        const int fd = accept(state->listener, nullptr, nullptr);
        if (fd >= 0) {
          // Keeping the descriptor open is what makes the server seem hung; closing it would show
          // the client an end of file.
          state->held.push_back(fd);
          ++state->accepted;
        }
      }
    }
  });
}

SilentSpeechServer::~SilentSpeechServer() {
  // The byte wakes the poll, which has no timeout. Only after the join may the descriptors be
  // closed and the state deleted, because the thread uses them until then.
  [[maybe_unused]] const ssize_t ignored = write(state_->wake[1], "x", 1);
  state_->thread.join();
  for (int fd : state_->held) close(fd);
  close(state_->listener);
  close(state_->wake[0]);
  close(state_->wake[1]);
  delete state_;
}

std::string SilentSpeechServer::address() const { return "unix_socket:" + (folder_.path() / "silent.sock").string(); }

int SilentSpeechServer::accepted() const { return state_->accepted; }

}  // namespace velkaro_test
