// Resigning: what the player hears, what goes to the friend online, byte for
// byte, and how those lines read at the friend's end, old clients included.
#include <gtest/gtest.h>

#include "game/board/resignation.h"
#include "game/online/server_message.h"
#include "tests/game/effects_recorder.h"

using namespace game;

namespace {

TEST(Resignation, OfflineTheLossIsSaidAndNothingIsSent) {
  SharedState s;
  s.wantturn = false;  // black
  s.source = Source{12, 4, 1};
  Recorder out;
  EXPECT_EQ(resign(s, out), chess::Winner::White);
  EXPECT_EQ(out.all, (std::vector<std::string>{"play lose.ogg", "say You resigned. You lose!"}));
  EXPECT_FALSE(s.source);
}

TEST(Resignation, OnlineTheFriendIsToldAndTheGameLeft) {
  SharedState s;
  s.mode = "online";
  Recorder out;
  EXPECT_EQ(resign(s, out), chess::Winner::Black);
  EXPECT_EQ(out.all, (std::vector<std::string>{
                         "play lose.ogg",
                         "say You resigned. You lose!",
                         "send play|win.ogg\n",
                         "send speak|Your friend resigned. You win!\n",
                         "send resign|white\n",
                         "quit\n",
                     }));
}

// The server relays "send <kind>|..." as "<kind>|...": the friend's reader
// plays and says the win, and reads the resignation line, which an older
// client skips as a kind it does not know, the win said all the same.
TEST(Resignation, TheFriendsReaderPlaysTheWinAndReadsTheResignation) {
  SharedState s;
  s.mode = "online";
  s.wantturn = false;
  Recorder out;
  resign(s, out);
  ASSERT_EQ(out.sent.size(), 4u);
  const auto relayed = [](const std::string& line) { return line.substr(5, line.size() - 6); };
  const ReadResult cue = read_server_message(relayed(out.sent[0]));
  const ReadResult words = read_server_message(relayed(out.sent[1]));
  ASSERT_EQ(cue.status, MessageStatus::Ok);
  ASSERT_EQ(words.status, MessageStatus::Ok);
  EXPECT_EQ(std::get<PlayMessage>(*cue.message).sound, "win.ogg");
  EXPECT_EQ(std::get<SpeakMessage>(*words.message).text, "Your friend resigned. You win!");
  EXPECT_EQ(relayed(out.sent[2]), "resign|black");
  const ReadResult resigned = read_server_message(relayed(out.sent[2]));
  ASSERT_EQ(resigned.status, MessageStatus::Ok);
  EXPECT_EQ(std::get<ResignMessage>(*resigned.message).resigned, chess::BLACK);
}

}  // namespace
