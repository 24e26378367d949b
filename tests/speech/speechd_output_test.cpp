// The speech-dispatcher backend against a real speech-dispatcher server that
// the tests start for themselves (see private_speech_server.h): what the game
// says must come out of the server's output module whole, in order, and cut
// off when interrupted.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/platform/speechd_output.h"
#include "private_speech_server.h"

namespace {

using game::SpeechDispatcherOutput;
using velkaro_test::PrivateSpeechServer;
using velkaro_test::TempFolder;

std::string listing(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += "  [" + line + "]\n";
  return all.empty() ? "  (nothing)\n" : all;
}

class SpeechDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { server_ = std::make_unique<PrivateSpeechServer>(); }
  void TearDown() override {
    if (HasFailure() && server_) std::cerr << server_->logs();
  }
  std::unique_ptr<PrivateSpeechServer> server_;
};

TEST_F(SpeechDispatcherTest, QueuedTextsArriveWholeAndInOrder) {
  SpeechDispatcherOutput out(server_->address());
  const std::vector<std::string> texts = {
      "e4: white pawn.",
      "Knight takes f7, check! Your move?",
      "It's a draw; 50 moves (no capture) - \"fifty-move rule\".",
  };
  for (const auto& text : texts) out.say(text, false);

  const std::vector<std::string> lines = server_->said_once_there(texts.back());
  EXPECT_EQ(lines, texts) << "written:\n" << listing(lines);
}

TEST_F(SpeechDispatcherTest, InterruptDropsWhatIsBeingSaidAndWhatWaits) {
  SpeechDispatcherOutput out(server_->address());
  // Each utterance takes the capture module a second, so when the interrupt
  // arrives the first text is still being "spoken" and the others are waiting.
  const std::vector<std::string> long_texts = {
      "Your opponent moved the queen from d8 to h4, giving check along the diagonal to your king.",
      "The bishop on c4 is attacked twice and defended once; consider moving it back to b3.",
      "White has castled kingside; Black still has both castling rights and a pawn on e5.",
  };
  for (const auto& text : long_texts) out.say(text, false);
  out.say("Stop.", true);
  // Queued after the interrupt, so it must still be said, and last.
  out.say("Your turn.", false);

  const std::vector<std::string> lines = server_->said_once_there("Your turn.");
  const std::vector<std::string> cut_off = {"Stop.", "Your turn."};
  // Only possible if the interrupt reached the server after the first text
  // had already been written out in full; the waiting ones must be gone.
  const std::vector<std::string> first_already_done = {long_texts[0], "Stop.", "Your turn."};
  EXPECT_TRUE(lines == cut_off || lines == first_already_done) << "written:\n" << listing(lines);
}

TEST_F(SpeechDispatcherTest, AwkwardTextsArriveAsOneUtteranceEach) {
  SpeechDispatcherOutput out(server_->address());
  // Nothing to say: must neither hang nor disturb the connection.
  out.say("", false);
  // A line holding a lone dot ends a message in the server's protocol.
  out.say("Rook\n.\r\nto d1.", false);
  // Bytes that are not UTF-8 make the server drop the request.
  out.say("Bad \xff\xfe byte.", false);
  out.say("Done.", false);

  const std::vector<std::string> lines = server_->said_once_there("Done.");
  const std::vector<std::string> expected = {"Rook . to d1.", "Bad ?? byte.", "Done."};
  EXPECT_EQ(lines, expected) << "written:\n" << listing(lines);
}

TEST_F(SpeechDispatcherTest, SayThrowsOnceTheServerHasGone) {
  auto out = std::make_unique<SpeechDispatcherOutput>(server_->address());
  out->say("Ready.", false);
  ASSERT_EQ(server_->said_once_there("Ready."), std::vector<std::string>{"Ready."});

  server_->stop();
  // A write to the closed socket raises SIGPIPE, which must not end the game.
  EXPECT_THROW(out->say("Anyone there?", false), std::runtime_error);
  EXPECT_THROW(out->say("Hello?", false), std::runtime_error);
  EXPECT_THROW(out->say("Quiet!", true), std::runtime_error);
  out.reset();  // closing a dead connection must be harmless too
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

void expect_unreachable(const std::string& address) {
  try {
    SpeechDispatcherOutput out(address);
    ADD_FAILURE() << "connected to " << address;
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()).rfind("cannot reach the speech server: ", 0), 0u)
        << error.what();
  }
}

TEST(SpeechDispatcherOutput, ThrowsWhenNoServerListens) {
  TempFolder folder;
  {
    SCOPED_TRACE("no socket file");
    expect_unreachable("unix_socket:" + (folder.path() / "missing.sock").string());
  }
  {
    SCOPED_TRACE("stale socket file");
    const std::string stale = (folder.path() / "stale.sock").string();
    leave_stale_socket(stale);
    expect_unreachable("unix_socket:" + stale);
  }
  {
    SCOPED_TRACE("malformed address");
    expect_unreachable("speechd.sock");
  }
}

}  // namespace
