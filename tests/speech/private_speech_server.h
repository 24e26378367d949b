// A speech-dispatcher server of the test's own: its configuration, socket,
// runtime files and logs all live in a fresh temp folder, and its only output
// module writes each utterance as a line of a file instead of speaking it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace velkaro_test {

// Makes a temp folder and removes it again with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class PrivateSpeechServer {
 public:
  // Writes the configuration, starts the server and waits until it takes
  // connections; throws std::runtime_error (with the server's log) otherwise.
  PrivateSpeechServer();
  // Stops the server and removes the temp folder.
  ~PrivateSpeechServer();
  PrivateSpeechServer(const PrivateSpeechServer&) = delete;
  PrivateSpeechServer& operator=(const PrivateSpeechServer&) = delete;

  // The address to connect to, in speech-dispatcher's notation.
  std::string address() const;

  // The utterances written so far, one per complete line, oldest first.
  std::vector<std::string> said() const;

  // Waits until `text` has been written or the deadline passes, then returns
  // everything written up to then.
  std::vector<std::string> said_once_there(const std::string& text,
                                           std::chrono::seconds deadline = std::chrono::seconds(60)) const;

  // Ends the server (and with it its output module); safe to call twice.
  void stop();
  // Starts it again on the same socket, as after a crash; waits until it
  // takes connections.
  void restart();

  // The same utterances as "RATE|VOICE|TEXT", the rate and voice as the
  // output module got them ("50.00|other voice|Hello."); as said_once_there,
  // waits until a line with that text is there.
  std::vector<std::string> voiced_once_there(const std::string& text,
                                             std::chrono::seconds deadline = std::chrono::seconds(60)) const;

  // The server's own output and log files, for failure messages.
  std::string logs() const;

 private:
  void start();
  void wait_until_ready();

  TempFolder folder_;
  pid_t pid_ = -1;
};

// A speech server that has hung: it takes every connection on its socket
// and never answers nor reads. Lives on a thread of its own.
class SilentSpeechServer {
 public:
  SilentSpeechServer();
  ~SilentSpeechServer();
  SilentSpeechServer(const SilentSpeechServer&) = delete;
  SilentSpeechServer& operator=(const SilentSpeechServer&) = delete;
  std::string address() const;
  // Connections taken so far.
  int accepted() const;

 private:
  struct State;
  TempFolder folder_;
  State* state_;
};

}  // namespace velkaro_test
