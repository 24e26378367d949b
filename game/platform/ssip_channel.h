// Speech through speech-dispatcher: the system voice on Linux. The channel
// speaks the server's own protocol (SSIP) over its socket, so that every
// request can have a time limit: libspeechd waits for answers without one,
// and a server that takes the connection but never answers would hold its
// caller for ever.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "game/shell/speech_worker.h"

namespace game {

// The text as the server can take it: each run of line breaks (or NULs)
// becomes one space, since a line holding a lone dot ends a message, and each
// byte that is not part of valid UTF-8 becomes '?', since after such a text
// the server refuses every later request on the connection.
std::string speakable(const std::string& text);

class SsipChannel : public SpeechChannel {
 public:
  // Connects as client "Velkaro". An empty address means the user's default
  // server, found as libspeechd finds it (SPEECHD_ADDRESS, else the per-user
  // socket), and started on demand when it is on this machine and not
  // running. Otherwise the address is written as speech-dispatcher writes
  // them, "unix_socket:/path/to/socket" or "inet_socket:host[:port]", and such
  // a server is never started.
  explicit SsipChannel(std::string address = {});
  ~SsipChannel() override;
  SsipChannel(const SsipChannel&) = delete;
  SsipChannel& operator=(const SsipChannel&) = delete;

  std::string open(std::chrono::milliseconds limit) override;
  // Texts wait behind earlier ones (priority "message"); an interrupt cancels
  // everything this client has queued or is saying first.
  std::string say(const std::string& text, bool interrupt, std::chrono::milliseconds limit) override;
  // The rate, and the voice when the server lists it (else its default voice).
  std::string apply(const SpeechSettings& settings, std::chrono::milliseconds limit) override;
  // The server's LIST SYNTHESIS_VOICES.
  std::string list_voices(VoiceListing& listing, std::chrono::milliseconds limit) override;

 private:
  struct Link;
  std::string address_;
  std::unique_ptr<Link> link_;
};

}  // namespace game
