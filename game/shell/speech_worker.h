// Speech off the event thread. say() only queues the text; one worker thread
// hands each text to a speech channel (speech-dispatcher, or the screen
// reader and SAPI on Windows), whose every call has a time limit. A channel
// that fails or does not answer in time is closed, and opened again later, so
// a hung or missing speech server never holds up the game, and speech comes
// back by itself when the server does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "game/shell/speech.h"

namespace game {

// One link to a speech service, used on the worker thread only. Every call
// returns within its limit, and reports a failure as a sentence saying why
// ("The speech server does not answer."); empty means it worked.
class SpeechChannel {
 public:
  virtual ~SpeechChannel() = default;
  // Connects (again, after a failure closed the link).
  virtual std::string open(std::chrono::milliseconds limit) = 0;
  // Says the text after what is queued; with interrupt, what this client is
  // saying or has queued is dropped first, and an empty text only silences.
  // A failure leaves the channel closed.
  virtual std::string say(const std::string& text, bool interrupt, std::chrono::milliseconds limit) = 0;
  // Sets the rate and voice on the open link (the worker calls it again after
  // each open, as a restarted server has forgotten them). A voice the service
  // does not list leaves its default voice speaking, which is no failure.
  // A failure leaves the channel closed.
  virtual std::string apply(const SpeechSettings&, std::chrono::milliseconds) { return {}; }
  // Fills `listing` with the voices offered, or says in its why that there
  // are none to choose. Only a broken link is a failure, and leaves the channel closed.
  virtual std::string list_voices(VoiceListing& listing, std::chrono::milliseconds) {
    listing.why = "This speech system has no voices to choose from.";
    return {};
  }
};

struct SpeechTiming {
  std::chrono::milliseconds open_limit{3000};
  std::chrono::milliseconds call_limit{2000};
  // After a failed connection, texts are dropped for this long before the
  // next try; the wait doubles at each failure up to the longest.
  std::chrono::milliseconds first_retry{1000};
  std::chrono::milliseconds longest_retry{8000};
  // Texts waiting at once; the oldest goes when one more comes.
  std::size_t queue_limit = 64;
  // How long the end of the worker waits for what is still queued.
  std::chrono::milliseconds drain_limit{1000};
};

class SpeechWorker : public SpeechOutput {
 public:
  // `unavailable` is called once, on the worker thread, with the reason the
  // first text that could not be spoken was dropped.
  SpeechWorker(std::unique_ptr<SpeechChannel> channel, std::function<void(const std::string& why)> unavailable,
               SpeechTiming timing = {});
  ~SpeechWorker() override;
  SpeechWorker(const SpeechWorker&) = delete;
  SpeechWorker& operator=(const SpeechWorker&) = delete;

  // Returns at once. With interrupt, every text still waiting is dropped.
  void say(const std::string& text, bool interrupt) override;
  // Returns at once; the worker applies the settings before its next text,
  // and again whenever it connects anew.
  void set_settings(const SpeechSettings& settings) override;
  // Asks the worker for the list and waits for it at most `limit`, so a busy
  // or hung server costs the caller no more than that.
  VoiceListing list_voices(std::chrono::milliseconds limit) override;

  // True once every text queued so far has been handed on or dropped, and
  // the settings and listings asked for are done.
  bool wait_until_idle(std::chrono::milliseconds limit);

 private:
  struct Text {
    std::string text;
    bool interrupt;
  };
  struct Listing {
    VoiceListing result;
    bool done = false;  // guarded by mutex_
  };
  void run();
  bool has_work() const;  // with mutex_ held
  void speak_one(const Text& item);
  void use_settings(const SpeechSettings& settings);
  VoiceListing list();
  bool connect(std::string* failure = nullptr);
  void drop(const std::string& why);

  std::unique_ptr<SpeechChannel> channel_;
  std::function<void(const std::string&)> unavailable_;
  const SpeechTiming timing_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::condition_variable listed_;
  std::deque<Text> queue_;                         // guarded by mutex_
  SpeechSettings settings_;                        // guarded by mutex_
  bool settings_changed_ = false;                  // guarded by mutex_
  std::deque<std::shared_ptr<Listing>> listings_;  // guarded by mutex_: waiting to be listed
  bool busy_ = false;                              // guarded by mutex_: the worker holds a text
  bool stopping_ = false;                          // guarded by mutex_

  // The worker thread's own.
  bool connected_ = false;
  SpeechSettings wanted_;  // applied at each new connection
  bool told_unavailable_ = false;
  std::chrono::steady_clock::time_point next_try_{};
  std::chrono::milliseconds retry_wait_;

  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace game
