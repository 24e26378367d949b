// A chess engine run as a child program, talked to a line at a time through
// its standard input and output. Its standard error is thrown away, so that
// however much it writes there it never fills up and stalls the engine.
//
// One thread may read lines while another writes and controls the process.
// The implementation (engine_process_boost.cpp) holds everything that
// depends on the operating system.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class EngineProcess {
 public:
  // Starts the program at `path` with no arguments, in the program's own
  // folder. Nothing when it cannot be started (no such file, not a program,
  // not executable), with the reason in *why; no process is left behind.
  static std::unique_ptr<EngineProcess> start(const std::string& path, std::string* why = nullptr);
  // Ends the program, and any it started, if still running.
  ~EngineProcess();
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;

  // Writes the line and a newline; false when the program no longer reads
  // its input (it exited, or closed it).
  bool write_line(std::string_view line);
  // Waits for the next whole line, without its line ending; nothing once the
  // output has ended (the program exited, closed it, or was terminated).
  std::optional<std::string> read_line();
  // Closes the program's input, as a last word after "quit".
  void close_input();
  // Whether the program exits within the limit; it is reaped if it does.
  bool wait_for_exit(std::chrono::milliseconds limit);
  // Kills the program and any program it started, and reaps it.
  void terminate();
  int pid() const;
  bool running();

 private:
  struct Impl;
  explicit EngineProcess(std::unique_ptr<Impl> impl);
  void forget_child();
  std::unique_ptr<Impl> impl_;
};

}  // namespace game
