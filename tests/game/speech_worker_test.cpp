// The speech worker against a scripted channel: say() never waits for the
// channel, texts keep their order, an interruption drops what waits, the
// queue is bounded, and a channel that fails is opened again later.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/speech_worker.h"

namespace {

using namespace std::chrono_literals;
using game::SpeechTiming;
using game::SpeechWorker;

// What the channel was asked, readable while the worker runs.
struct Script {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> calls;    // "open", "say TEXT", "say! TEXT" (interrupting)
  std::deque<std::string> opens;     // the answers of the next opens; none left: it works
  std::deque<std::string> says;      // the same for say
  std::deque<std::string> applies;   // the same for apply
  std::deque<std::string> lists;     // the same for list_voices
  bool held = false;                 // say waits while this is set
  std::vector<std::string> reasons;  // what the worker reported

  void release() {
    std::lock_guard lock(mutex);
    held = false;
    changed.notify_all();
  }
  // Waits until the worker is inside a held say.
  bool wait_for_calls(std::size_t n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 10s, [&] { return calls.size() >= n; });
  }
  std::vector<std::string> seen() {
    std::lock_guard lock(mutex);
    return calls;
  }
};

class ScriptedChannel : public game::SpeechChannel {
 public:
  explicit ScriptedChannel(Script& script) : script_(script) {}
  std::string open(std::chrono::milliseconds) override { return answer("open", script_.opens); }
  std::string say(const std::string& text, bool interrupt, std::chrono::milliseconds) override {
    std::string result = answer((interrupt ? "say! " : "say ") + text, script_.says);
    std::unique_lock lock(script_.mutex);
    script_.changed.wait(lock, [&] { return !script_.held; });
    return result;
  }
  std::string apply(const game::SpeechSettings& settings, std::chrono::milliseconds) override {
    return answer("apply " + std::to_string(settings.rate) + " " + settings.voice, script_.applies);
  }
  std::string list_voices(game::VoiceListing& listing, std::chrono::milliseconds) override {
    listing.voices = {{"v", "en", ""}};
    return answer("list", script_.lists);
  }

 private:
  std::string answer(const std::string& call, std::deque<std::string>& answers) {
    std::lock_guard lock(script_.mutex);
    script_.calls.push_back(call);
    script_.changed.notify_all();
    if (answers.empty()) return {};
    std::string result = answers.front();
    answers.pop_front();
    return result;
  }
  Script& script_;
};

SpeechTiming quick() {
  SpeechTiming timing;
  timing.first_retry = 40ms;
  timing.longest_retry = 80ms;
  timing.queue_limit = 4;
  return timing;
}

std::unique_ptr<SpeechWorker> worker_for(Script& script, SpeechTiming timing = quick()) {
  return std::make_unique<SpeechWorker>(
      std::make_unique<ScriptedChannel>(script),
      [&script](const std::string& why) {
        std::lock_guard lock(script.mutex);
        script.reasons.push_back(why);
      },
      timing);
}

TEST(SpeechWorker, SayReturnsWhileTheChannelIsBusyAndKeepsTheOrder) {
  Script script;
  script.held = true;
  auto worker = worker_for(script);
  worker->say("One.", false);
  ASSERT_TRUE(script.wait_for_calls(2));  // open, then say One, held there
  // The channel is stuck in a call; the caller is not.
  worker->say("Two.", false);
  worker->say("Three.", false);
  script.release();
  ASSERT_TRUE(worker->wait_until_idle(10s));
  EXPECT_EQ(script.seen(), (std::vector<std::string>{"open", "say One.", "say Two.", "say Three."}));
}

TEST(SpeechWorker, InterruptDropsWhatWaits) {
  Script script;
  script.held = true;
  auto worker = worker_for(script);
  worker->say("Busy.", false);
  ASSERT_TRUE(script.wait_for_calls(2));
  worker->say("Waiting.", false);
  worker->say("Stop!", true);
  worker->say("After.", false);
  script.release();
  ASSERT_TRUE(worker->wait_until_idle(10s));
  EXPECT_EQ(script.seen(), (std::vector<std::string>{"open", "say Busy.", "say! Stop!", "say After."}));
}

// The sample said after a change interrupts, and must not drop the change;
// a new link has the service's defaults, so the settings go again.
TEST(SpeechWorker, SettingsGoBeforeTheNextTextAndAgainOnEachNewLink) {
  Script script;
  script.held = true;
  auto worker = worker_for(script);
  worker->say("Busy.", false);
  ASSERT_TRUE(script.wait_for_calls(2));
  worker->set_settings({30, "v"});
  worker->say("Sample.", true);
  script.says = {"", "lost"};  // Busy. goes; the first try of Next. breaks the link
  script.release();
  ASSERT_TRUE(worker->wait_until_idle(10s));
  worker->say("Next.", false);
  ASSERT_TRUE(worker->wait_until_idle(10s));
  worker->set_settings({});
  ASSERT_TRUE(worker->wait_until_idle(10s));
  const std::vector<std::string> expected = {"open", "say Busy.",  "apply 30 v", "say! Sample.", "say Next.",
                                             "open", "apply 30 v", "say Next.",  "apply 0 "};
  EXPECT_EQ(script.seen(), expected);
}

TEST(SpeechWorker, VoicesAreListedOnTheWorkerAndAgainOnANewLink) {
  Script script;
  auto worker = worker_for(script);
  script.lists = {"lost"};
  const game::VoiceListing listing = worker->list_voices(10s);
  EXPECT_EQ(listing.why, "");
  EXPECT_EQ(listing.voices, (std::vector<game::SpeechVoice>{{"v", "en", ""}}));
  EXPECT_EQ(script.seen(), (std::vector<std::string>{"open", "list", "open", "list"}));

  // Held in a text, the worker cannot list: the caller gets a reason at its limit.
  script.held = true;
  worker->say("Busy.", false);
  ASSERT_TRUE(script.wait_for_calls(5));
  EXPECT_NE(worker->list_voices(50ms).why, "");
  script.release();
}

TEST(SpeechWorker, TheQueueIsBoundedAndKeepsAnInterruption) {
  Script script;
  script.held = true;
  auto worker = worker_for(script);
  worker->say("Busy.", false);
  ASSERT_TRUE(script.wait_for_calls(2));
  // Four may wait (quick()'s limit): the oldest make room, and the
  // interruption one of them carried goes to the next.
  worker->say("Stop!", true);
  for (const char* text : {"a.", "b.", "c.", "d."}) worker->say(text, false);
  script.release();
  ASSERT_TRUE(worker->wait_until_idle(10s));
  EXPECT_EQ(script.seen(), (std::vector<std::string>{"open", "say Busy.", "say! a.", "say b.", "say c.", "say d."}));
}

TEST(SpeechWorker, AMissingServerIsToldOnceAndTriedAgainLater) {
  Script script;
  script.opens = {"No speech server can be reached.", "Still none."};
  SpeechTiming timing = quick();
  timing.first_retry = 300ms;
  timing.longest_retry = 600ms;
  auto worker = worker_for(script, timing);
  worker->say("First.", false);
  ASSERT_TRUE(worker->wait_until_idle(10s));
  // Within the wait before the next try, texts are dropped without a call.
  worker->say("Dropped.", false);
  ASSERT_TRUE(worker->wait_until_idle(10s));
  EXPECT_EQ(script.seen(), std::vector<std::string>{"open"});
  // Later tries open the channel again, quietly, until one works.
  for (int i = 0; i < 500 && script.seen().back() != "say Again."; ++i) {
    std::this_thread::sleep_for(10ms);
    worker->say("Again.", false);
    ASSERT_TRUE(worker->wait_until_idle(10s));
  }
  EXPECT_EQ(script.seen(), (std::vector<std::string>{"open", "open", "open", "say Again."}));
  std::lock_guard lock(script.mutex);
  EXPECT_EQ(script.reasons, std::vector<std::string>{"No speech server can be reached."});
}

TEST(SpeechWorker, AFailedTextGoesAgainOnANewLink) {
  Script script;
  script.says = {"The connection was lost."};
  auto worker = worker_for(script);
  worker->say("Hello.", false);
  ASSERT_TRUE(worker->wait_until_idle(10s));
  // A restarted server: the text is not lost, and nobody is bothered.
  EXPECT_EQ(script.seen(), (std::vector<std::string>{"open", "say Hello.", "open", "say Hello."}));
  std::lock_guard lock(script.mutex);
  EXPECT_TRUE(script.reasons.empty());
}

}  // namespace
