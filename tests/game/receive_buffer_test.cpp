// Cutting the server's byte stream into messages.
#include <gtest/gtest.h>

#include "game/online/receive_buffer.h"

using game::ReceiveBuffer;

namespace {

std::vector<std::string> take_all(ReceiveBuffer& buffer) {
  std::vector<std::string> messages;
  while (auto m = buffer.take_message()) messages.push_back(*m);
  return messages;
}

TEST(ReceiveBuffer, CutsAtEachCrLfAndKeepsTheRestForLater) {
  ReceiveBuffer buffer;
  ASSERT_TRUE(buffer.append("speak|one\r\nmove|e2|e4\r\nspe"));
  EXPECT_EQ(take_all(buffer), (std::vector<std::string>{"speak|one", "move|e2|e4"}));
  EXPECT_EQ(buffer.size(), 3u);
  // The CR and its LF in different reads still end the message.
  ASSERT_TRUE(buffer.append("ak|two\r"));
  EXPECT_EQ(buffer.take_message(), std::nullopt);
  ASSERT_TRUE(buffer.append("\nquit"));
  EXPECT_EQ(take_all(buffer), (std::vector<std::string>{"speak|two"}));
  EXPECT_EQ(buffer.size(), 4u);
  buffer.clear();
  EXPECT_EQ(buffer.size(), 0u);
  EXPECT_EQ(buffer.take_message(), std::nullopt);
}

TEST(ReceiveBuffer, OnlyCrLfEndsAMessage) {
  ReceiveBuffer buffer;
  // A lone CR, a lone LF and LF CR are part of the message; CR LF alone is an empty message.
  ASSERT_TRUE(buffer.append("a\rb\nc\n\rd\r\n\r\n\nspeak\n|x\r\n"));
  EXPECT_EQ(take_all(buffer), (std::vector<std::string>{"a\rb\nc\n\rd", "", "\nspeak\n|x"}));
  EXPECT_EQ(buffer.size(), 0u);
}

TEST(ReceiveBuffer, RefusesAnUnframedTailPastTheLimitButNotManyWholeMessages) {
  ReceiveBuffer buffer;
  std::string many;
  for (int i = 0; i < 200000; ++i) many += "play|move.ogg\r\n";  // about 3 MB, all framed
  ASSERT_TRUE(buffer.append(many));
  EXPECT_EQ(take_all(buffer).size(), 200000u);

  // Up to the limit the tail waits; one byte more and the buffer is dropped.
  ASSERT_TRUE(buffer.append("x\r\n" + std::string(ReceiveBuffer::LIMIT - 1, 'y')));
  ASSERT_TRUE(buffer.append("y"));
  EXPECT_EQ(buffer.size(), ReceiveBuffer::LIMIT + 3);
  EXPECT_FALSE(buffer.append("z"));
  EXPECT_EQ(buffer.size(), 0u);
  EXPECT_EQ(buffer.take_message(), std::nullopt);
  // The connection may go on afterwards.
  ASSERT_TRUE(buffer.append("joined\r\n"));
  EXPECT_EQ(take_all(buffer), (std::vector<std::string>{"joined"}));
}

TEST(ReceiveBuffer, ByteByByteGivesTheSameMessages) {
  const std::string stream = "speak|h\xC3\xA9llo\r\n\r\nset|1|2|N\r\r\nremove|12\r\n";
  ReceiveBuffer buffer;
  std::vector<std::string> messages;
  for (char c : stream) {
    ASSERT_TRUE(buffer.append(std::string_view(&c, 1)));
    while (auto m = buffer.take_message()) messages.push_back(*m);
  }
  EXPECT_EQ(messages, (std::vector<std::string>{"speak|h\xC3\xA9llo", "", "set|1|2|N\r", "remove|12"}));
}

}  // namespace
