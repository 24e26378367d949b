// Speech on Windows: the running screen reader gets every text as a UI
// Automation notification; without one, the SAPI 5 system voice speaks it.
// The route is picked here, in plain code; the system calls sit behind
// WindowsSpeechSystem (windows_speech_system.h has the real one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/shell/speech.h"

namespace game {

// Text as the Windows calls take it: UTF-16 code units. On Linux, where
// wchar_t is wider, each element still holds one UTF-16 unit, so a character
// past U+FFFF is two elements (a surrogate pair) there as well.
using Utf16Text = std::wstring;

// A voice installed for SAPI: its token's Name and Language attributes (the
// language as Windows writes it, hexadecimal codes such as "409").
struct SapiVoiceToken {
  Utf16Text name;
  Utf16Text language;
};

// The operating system's side of speech. No call may block for long: they are
// made on the event thread.
class WindowsSpeechSystem {
 public:
  virtual ~WindowsSpeechSystem() = default;
  // Whether a screen reader says it is running (SPI_GETSCREENREADER).
  virtual bool screen_reader_running() = 0;
  // Raises a notification with the text on the main window. With
  // replace_current it replaces whatever the screen reader is saying,
  // otherwise it is queued. False when it could not be raised (no window yet,
  // a Windows without notifications, nobody listening).
  virtual bool notify_screen_reader(const Utf16Text& text, bool replace_current) = 0;
  // Starts the system voice on the text without waiting for it; with purge,
  // what it is saying or has queued is dropped first, and an empty text then
  // only silences. False when the voice did not take it.
  virtual bool sapi_speak(const Utf16Text& text, bool purge) = 0;
  // The system voice's rate, -10 (slowest) to 10; 0 is normal.
  virtual bool sapi_set_rate(int rate) = 0;
  // Fills `voices` with the installed voices; false when they cannot be listed.
  virtual bool sapi_voices(std::vector<SapiVoiceToken>* voices) = 0;
  // Speaks with the installed voice of that name from now on; an empty name
  // brings back the default voice of the system's settings.
  virtual bool sapi_set_voice(const Utf16Text& name) = 0;
};

// Speech-dispatcher's rate scale (-100 ... 100) on SAPI's (-10 ... 10).
int sapi_rate(int rate);

// The UTF-8 text as UTF-16, ready to speak: each byte that does not belong to
// a valid UTF-8 sequence becomes U+FFFD, and each run of line breaks (or NULs,
// which would end the text early) becomes one space.
Utf16Text speakable_utf16(const std::string& utf8);

class WindowsSpeechOutput : public SpeechOutput {
 public:
  explicit WindowsSpeechOutput(std::unique_ptr<WindowsSpeechSystem> system);

  // Asks at every call whether a screen reader runs, so starting or quitting
  // one while the game runs takes effect with the next text (the voice is then
  // silenced, so it does not talk over the screen reader). A notification
  // that cannot be raised is spoken by the system voice instead. Never throws:
  // a text the voice refuses is dropped, and failures() counts it.
  // Empty text (or only spaces and line breaks) says nothing; with interrupt
  // it silences the system voice, but is not sent to a screen reader, whose
  // own speech the player stops with its own key.
  void say(const std::string& text, bool interrupt) override;

  // Sets the system voice's rate and voice (a name not installed leaves the
  // default voice). A running screen reader keeps its own, whatever is set.
  void set_settings(const SpeechSettings& settings) override;
  // While a screen reader runs, only says so: its voice is not the game's to choose.
  VoiceListing list_voices(std::chrono::milliseconds limit) override;

  // How many texts could not be spoken at all, for a diagnostic.
  int failures() const { return failures_; }

 private:
  std::unique_ptr<WindowsSpeechSystem> system_;
  bool voice_used_ = false;  // since the last notification
  int failures_ = 0;
};

}  // namespace game
