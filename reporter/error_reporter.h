// The launcher's error log and the report it can send about it.
//
// Start-up code calls init_logging(default_log_path()) once, throws TracedError
// where something fails, and hands whatever it catches to log_error(). The log
// then holds the failure's text and the stack of the thread where it happened;
// ErrorReporter sends the newest such entry to the report service when the
// player agrees to.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace reporter {

// The error log in the user's data folder:
//   $XDG_DATA_HOME/Velkaro/error.log, else $HOME/.local/share/Velkaro/error.log
//   (on Windows %LOCALAPPDATA%\Velkaro\error.log).
std::string default_log_path();

// Makes spdlog's default logger append entries of level warning and above to
// log_path, creating its folder. When the folder or the file cannot be made,
// the logger writes to stderr instead. Never throws.
void init_logging(const std::string& log_path) noexcept;

// The calling thread's stack, one frame a line, newest first, starting at the
// caller of this function: " 3# function at file:line" where debug info tells
// the line, else " 3# function in module (+0xoffset)". Programs linking the
// reporter target are linked with -rdynamic so that their own functions keep
// names even when stripped.
std::string current_stack_trace();

// An error that remembers the stack where it was made.
class TracedError : public std::runtime_error {
 public:
  explicit TracedError(const std::string& what);
  explicit TracedError(const char* what);

  const std::string& trace() const noexcept { return *trace_; }

 private:
  // Shared so that copying the exception cannot throw.
  std::shared_ptr<const std::string> trace_;
};

// Logs one error entry: the line "Error", the failure's text, then the stack
// trace: the one a TracedError carries; else, in a program linking the
// reporter_throw_site target, the stack where the exception was thrown; else
// the stack at this call.
void log_error(const std::exception& e) noexcept;

// Logs one warning entry: something the game went on without (a sound cue
// that cannot be played, a missing opening book). Reports never carry these.
void log_warning(const std::string& text) noexcept;

// The newest error entry of the log at log_path, looked for in the file's last
// max_bytes bytes; the whole of that tail when no entry starts in it; empty
// when the file cannot be read.
std::string last_error_entry(const std::string& log_path, std::size_t max_bytes = 64 * 1024);

// Where reports go: VELKARO_REPORT_URL when set and not empty, else
// https://localhost/logerrors.php (which keeps reports on this machine until a
// service is configured).
std::string report_endpoint();

// Sends the newest error entry of a log to the report service.
class ErrorReporter {
 public:
  ErrorReporter(std::string endpoint, std::string product, std::string version,
                std::string log_path = default_log_path());

  // One HTTP(S) POST of a JSON object {"product", "version", "platform",
  // "log"} to the endpoint, with a 15 s limit and certificate checks on; no
  // retry. True when the server answered 2xx. Never throws.
  bool post() noexcept;

 private:
  std::string endpoint_;
  std::string product_;
  std::string version_;
  std::string log_path_;
};

}  // namespace reporter
