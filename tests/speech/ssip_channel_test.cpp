// The speech-dispatcher channel against a real speech-dispatcher server that
// the tests start for themselves (see private_speech_server.h), and against a
// stand-in that takes connections and never answers: what the game says must
// come out of the server's output module whole, in order, and cut off when
// interrupted; a server that is gone, hung or missing costs a call no more
// than its time limit, and a server that comes back is used again.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/platform/ssip_channel.h"
#include "game/platform/ssip_voices.h"
#include "game/shell/options.h"
#include "game/shell/speech_worker.h"
#include "private_speech_server.h"

namespace {

using namespace std::chrono_literals;
using game::SsipChannel;
using velkaro_test::PrivateSpeechServer;
using velkaro_test::SilentSpeechServer;
using velkaro_test::TempFolder;

constexpr auto kLimit = 2000ms;

std::string listing(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += "  [" + line + "]\n";
  return all.empty() ? "  (nothing)\n" : all;
}

class SsipChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<PrivateSpeechServer>();
    channel_ = std::make_unique<SsipChannel>(server_->address());
    ASSERT_EQ(channel_->open(kLimit), "");
  }
  void TearDown() override {
    if (HasFailure() && server_) std::cerr << server_->logs();
  }
  void say(const std::string& text, bool interrupt = false) {
    EXPECT_EQ(channel_->say(text, interrupt, kLimit), "") << text;
  }
  std::unique_ptr<PrivateSpeechServer> server_;
  std::unique_ptr<SsipChannel> channel_;
};

TEST_F(SsipChannelTest, QueuedTextsArriveWholeAndInOrder) {
  const std::vector<std::string> texts = {
      "e4: white pawn.",
      "Knight takes f7, check! Your move?",
      "It's a draw; 50 moves (no capture) - \"fifty-move rule\".",
  };
  for (const auto& text : texts) say(text);

  const std::vector<std::string> lines = server_->said_once_there(texts.back());
  EXPECT_EQ(lines, texts) << "written:\n" << listing(lines);
}

TEST_F(SsipChannelTest, InterruptDropsWhatIsBeingSaidAndWhatWaits) {
  // Each utterance takes the capture module a second, so when the interrupt
  // arrives the first text is still being "spoken" and the others are waiting.
  const std::vector<std::string> long_texts = {
      "Your opponent moved the queen from d8 to h4, giving check along the diagonal to your king.",
      "The bishop on c4 is attacked twice and defended once; consider moving it back to b3.",
      "White has castled kingside; Black still has both castling rights and a pawn on e5.",
  };
  for (const auto& text : long_texts) say(text);
  say("Stop.", true);
  // Queued after the interrupt, so it must still be said, and last.
  say("Your turn.");

  const std::vector<std::string> lines = server_->said_once_there("Your turn.");
  const std::vector<std::string> cut_off = {"Stop.", "Your turn."};
  // Only possible if the interrupt reached the server after the first text
  // had already been written out in full; the waiting ones must be gone.
  const std::vector<std::string> first_already_done = {long_texts[0], "Stop.", "Your turn."};
  EXPECT_TRUE(lines == cut_off || lines == first_already_done) << "written:\n" << listing(lines);
}

TEST_F(SsipChannelTest, AwkwardTextsArriveAsOneUtteranceEach) {
  // Nothing to say: must neither hang nor disturb the connection.
  say("");
  // A line holding a lone dot ends a message in the server's protocol.
  say("Rook\n.\r\nto d1.");
  say(".");
  say(".. and so on");
  // Bytes that are not UTF-8 make the server drop the request.
  say("Bad \xff\xfe byte.");
  say("Done.");

  const std::vector<std::string> lines = server_->said_once_there("Done.");
  const std::vector<std::string> expected = {"Rook . to d1.", ".", ".. and so on", "Bad ?? byte.", "Done."};
  EXPECT_EQ(lines, expected) << "written:\n" << listing(lines);
}

// A crashed server fails the next call with a reason (never a signal that
// ends the game); once it is back, a new link speaks again.
TEST_F(SsipChannelTest, AServerThatWentAwayIsUsedAgainWhenBack) {
  say("Ready.");
  ASSERT_EQ(server_->said_once_there("Ready."), std::vector<std::string>{"Ready."});

  server_->stop();
  EXPECT_NE(channel_->say("Anyone there?", false, kLimit), "");
  EXPECT_NE(channel_->say("Quiet!", true, kLimit), "");  // the link is closed now
  EXPECT_NE(channel_->open(kLimit), "");

  server_->restart();
  ASSERT_EQ(channel_->open(kLimit), "");
  say("Back again.");
  EXPECT_EQ(server_->said_once_there("Back again."), (std::vector<std::string>{"Ready.", "Back again."}));
}

// Each setting reaches the output module with the texts after it; a voice
// the server does not list, and the default, bring the server's default back.
// (The capture module, speech-dispatcher's generic one, gives a text in the
// default voice a garbled voice name once voices were listed after another
// voice was named: no case here follows that order.)
TEST_F(SsipChannelTest, RateAndVoiceReachTheOutputModule) {
  struct Case {
    game::SpeechSettings settings;
    std::string text;
    std::string voiced;
  };
  const Case cases[] = {
      {{0, "a voice no longer installed"}, "One.", "0.00|capture|One."},
      {{50, "other voice"}, "Two.", "50.00|other voice|Two."},
      {{-30, ""}, "Three.", "-30.00|capture|Three."},
      {{100, "other voice"}, "Four.", "100.00|other voice|Four."},
      {{-100, "capture"}, "Five.", "-100.00|capture|Five."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(channel_->apply(c.settings, kLimit), "") << c.text;
    say(c.text);
    const std::vector<std::string> lines = server_->voiced_once_there(c.text);
    EXPECT_FALSE(lines.empty()) << c.text;
    if (!lines.empty()) EXPECT_EQ(lines.back(), c.voiced) << listing(lines);
  }
}

TEST_F(SsipChannelTest, ListsTheServersVoices) {
  game::VoiceListing listing;
  ASSERT_EQ(channel_->list_voices(listing, kLimit), "");
  const std::vector<game::SpeechVoice> expected = {
      {"capture", "en", "MALE1"}, {"capture", "en-US", "MALE1"}, {"other voice", "en", "FEMALE1"}};
  EXPECT_EQ(listing.voices, expected);
  EXPECT_EQ(listing.why, "");
  // The link still speaks after the multi-line answer.
  say("Listed.");
  EXPECT_EQ(server_->said_once_there("Listed."), std::vector<std::string>{"Listed."});
}

TEST(SynthesisVoiceAnswer, KeepsEveryWellFormedVoiceAndSkipsTheRest) {
  struct Case {
    std::string answer;
    std::vector<game::SpeechVoice> expected;
  };
  const Case cases[] = {
      {"249-capture\ten\tMALE1\r\n249-English (Great Britain)\ten-GB\tnone\r\n249 OK VOICE LIST SENT\r\n",
       {{"capture", "en", "MALE1"}, {"English (Great Britain)", "en-GB", "none"}}},
      {"249 OK VOICE LIST SENT\r\n", {}},
      {"", {}},
      // Fields missing or too many; LF alone; no end line.
      {"249-bare\r\n249-two\tde\n249-four\tfr\tMALE2\textra\r\n",
       {{"bare", "", ""}, {"two", "de", ""}, {"four", "fr", "MALE2"}}},
      // Not voice lines: another code, no dash, a blank name, text before the code.
      {"250-module\r\n249voice\ten\r\n249-\ten\tMALE1\r\n249-\r\nx249-late\ten\r\n249-ok\r\n", {{"ok", "", ""}}},
      // What follows the end line is another answer.
      {"249-first\r\n249 OK\r\n249-second\r\n", {{"first", "", ""}}},
      // A repeat; a name with a control byte or not UTF-8; a language not
      // UTF-8, a variant with a stray CR.
      {"249-a\ten\r\n249-a\ten\r\n249-b\x01\r\n249-\xff\xfe\r\n249-c\t\xc3\tM\rX\r\n",
       {{"a", "en", ""}, {"c", "", ""}}},
      {"249-" + std::string(game::LONGEST_VOICE_NAME + 1, 'v') + "\r\n249-" +
           std::string(game::LONGEST_VOICE_NAME, 'w') + "\r\n",
       {{std::string(game::LONGEST_VOICE_NAME, 'w'), "", ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(game::parse_synthesis_voices(c.answer), c.expected) << c.answer;
}

// Runs `call` and returns its result with how long it took.
template <class Call>
std::pair<std::string, std::chrono::milliseconds> timed(Call call) {
  const auto start = std::chrono::steady_clock::now();
  std::string result = call();
  return {result, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)};
}

TEST(SsipChannel, AHungServerCostsACallItsLimitAndNoMore) {
  SilentSpeechServer silent;
  SsipChannel channel(silent.address());
  const auto [why, took] = timed([&] { return channel.open(300ms); });
  EXPECT_NE(why.find("does not answer"), std::string::npos) << why;
  EXPECT_LT(took, 30s);  // anything but for ever
  EXPECT_EQ(silent.accepted(), 1);
  EXPECT_NE(channel.say("Hello?", false, 300ms), "");  // no link was made
}

// A socket file that nobody listens on any more, as a crashed server leaves.
void leave_stale_socket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof(where.sun_path));
  std::memcpy(where.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof(where)), 0);
  close(fd);
}

TEST(SsipChannel, SaysWhyNoServerCanBeReached) {
  TempFolder folder;
  const std::string stale = (folder.path() / "stale.sock").string();
  leave_stale_socket(stale);
  struct Case {
    std::string address;
    const char* reason;  // part of the answer
  };
  const Case cases[] = {
      {"unix_socket:" + (folder.path() / "missing.sock").string(), "No such file"},
      {"unix_socket:" + stale, "refused"},
      {"speechd.sock", "is not one"},
      {"inet_socket:localhost:99999", "out of range"},
  };
  for (const Case& c : cases) {
    SsipChannel channel(c.address);
    const std::string why = channel.open(kLimit);
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.address << ": " << why;
  }
}

// The worker over the real channel: texts said while the server is down are
// dropped without holding up the caller, the player is told why once, and
// speech comes back by itself when the server does.
TEST(SpeechWorkerOverSsip, SpeechComesBackWithTheServer) {
  auto server = std::make_unique<PrivateSpeechServer>();
  const std::string address = server->address();
  server->stop();
  std::vector<std::string> reasons;
  std::mutex mutex;
  game::SpeechTiming timing;
  timing.first_retry = 50ms;
  timing.longest_retry = 100ms;
  game::SpeechWorker worker(
      std::make_unique<SsipChannel>(address),
      [&](const std::string& why) {
        std::lock_guard lock(mutex);
        reasons.push_back(why);
      },
      timing);
  worker.say("Lost.", false);
  ASSERT_TRUE(worker.wait_until_idle(10s));
  server->restart();
  // The first texts may still fall in the wait before the next try.
  for (int i = 0; i < 200 && server->said().empty(); ++i) {
    worker.say("Back.", false);
    ASSERT_TRUE(worker.wait_until_idle(10s));
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(server->said_once_there("Back.").front(), "Back.");
  std::lock_guard lock(mutex);
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_NE(reasons[0].find("No speech server can be reached"), std::string::npos) << reasons[0];
}

// The worker sends the settings before the next text, and again on the new
// link after the server was restarted, which has forgotten them.
TEST(SpeechWorkerOverSsip, SettingsComeBackWithTheServer) {
  PrivateSpeechServer server;
  game::SpeechTiming timing;
  timing.first_retry = 50ms;
  timing.longest_retry = 100ms;
  game::SpeechWorker worker(std::make_unique<SsipChannel>(server.address()), nullptr, timing);
  worker.say("Default.", false);
  worker.set_settings({40, "other voice"});
  worker.say("Before.", true);
  ASSERT_TRUE(worker.wait_until_idle(10s));
  const std::vector<std::string> before = server.voiced_once_there("Before.");
  ASSERT_FALSE(before.empty()) << server.logs();
  EXPECT_EQ(before.back(), "40.00|other voice|Before.");

  server.restart();
  // The first texts may fall in the wait before the next try.
  const std::string after = "40.00|other voice|After.";
  std::vector<std::string> lines;
  for (int i = 0; i < 20 && (lines.empty() || lines.back() != after); ++i) {
    worker.say("After.", false);
    ASSERT_TRUE(worker.wait_until_idle(10s));
    lines = server.voiced_once_there("After.", 3s);
  }
  ASSERT_FALSE(lines.empty()) << server.logs();
  EXPECT_EQ(lines.back(), after) << server.logs();
}

// A server that takes the connection and never answers holds up the worker,
// never the caller asking for the voices.
TEST(SpeechWorkerOverSsip, AHungServerDoesNotHoldUpTheListOfVoices) {
  SilentSpeechServer silent;
  game::SpeechTiming timing;
  timing.open_limit = 20s;
  timing.call_limit = 20s;
  game::SpeechWorker worker(std::make_unique<SsipChannel>(silent.address()), nullptr, timing);
  worker.say("Hello?", false);  // the worker now waits on the silent server
  const auto start = std::chrono::steady_clock::now();
  const game::VoiceListing listing = worker.list_voices(300ms);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, 10s);  // the caller's limit, far short of the worker's
  EXPECT_TRUE(listing.voices.empty());
  EXPECT_NE(listing.why.find("in time"), std::string::npos) << listing.why;
}

}  // namespace
