// Speech through speech-dispatcher (libspeechd): the system voice on Linux.
#pragma once

#include <memory>
#include <string>

#include "game/shell/speech.h"

namespace game {

class SpeechDispatcherOutput : public SpeechOutput {
 public:
  // Connects as client "Velkaro". An empty address means the user's default
  // server (found the way libspeechd finds it: SPEECHD_ADDRESS or the per-user
  // socket; started on demand where that is allowed). Otherwise the address is
  // written as speech-dispatcher writes them: "unix_socket:/path/to/socket" or
  // "inet_socket:host[:port]"; such a server is never started on demand.
  // Throws reporter::TracedError (a std::runtime_error that keeps the stack
  // where it failed) when the server cannot be reached.
  explicit SpeechDispatcherOutput(const std::string& address = {});
  ~SpeechDispatcherOutput() override;
  SpeechDispatcherOutput(const SpeechDispatcherOutput&) = delete;
  SpeechDispatcherOutput& operator=(const SpeechDispatcherOutput&) = delete;

  // Without interrupt the text waits behind what is already queued; with
  // interrupt everything this client has queued or is saying is dropped first.
  // Line breaks become spaces and bytes that are not UTF-8 become '?', as the
  // server cannot take them; an empty text says nothing (with interrupt it only
  // silences). Throws reporter::TracedError when the server does not take
  // the request (for example because it has gone away).
  void say(const std::string& text, bool interrupt) override;

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace game
