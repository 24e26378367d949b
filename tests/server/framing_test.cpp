/*
 * Checks that LineFramer cuts the same lines however the bytes are split, that a line over the cap
 * fails it for good, and that frame() adds the line ending.
 */
#include "server/framing.h"

#include <gtest/gtest.h>

using server::frame;
using server::LineFramer;

TEST(LineFramer, CutsLinesWhateverTheChunks) {
  struct Case {
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
    std::size_t pending;
  };
  const std::vector<Case> cases = {
      {{"chess\n"}, {"chess"}, 0},
      {{"new\r\n"}, {"new"}, 0},
      {{"ne", "w\nco", "de\n"}, {"new", "code"}, 0},
      {{"a\n\nb\n"}, {"a", "", "b"}, 0},
      {{"a\r\r\n"}, {"a\r"}, 0},    // only one carriage return goes
      {{"a\rb\n"}, {"a\rb"}, 0},    // one inside the line stays
      {{"x\n", "tail"}, {"x"}, 4},  // a last line without a line feed waits
      {{std::string("a\0b\n", 4)}, {std::string("a\0b", 3)}, 0},
      {{"send \xff\xfe\n"}, {"send \xff\xfe"}, 0},
      {{"q\r", "\n"}, {"q"}, 0},
  };
  // Each case needs a new framer, since unfinished bytes carry over from one feed() to the next:
  // "ne" then "w\nco" gives "new" and holds "co" until "de\n" arrives.
  for (const auto& c : cases) {
    LineFramer framer;
    std::vector<std::string> lines;
    for (const auto& chunk : c.chunks) EXPECT_TRUE(framer.feed(chunk, lines));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(framer.pending(), c.pending);
  }
}

TEST(LineFramer, LineAtTheCapPassesOneMoreFails) {
  for (bool with_cr : {false, true}) {
    LineFramer framer(16);
    std::vector<std::string> lines;
    std::string end = with_cr ? "\r\n" : "\n";
    // The cap counts the text without its ending: 16 letters plus "\r\n" put 17 bytes before the
    // line feed and still pass.
    EXPECT_TRUE(framer.feed(std::string(16, 'a') + end, lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 16u);
    EXPECT_FALSE(framer.feed(std::string(17, 'b') + end, lines));
    EXPECT_TRUE(framer.failed());
    EXPECT_FALSE(framer.feed("c\n", lines));  // failed for good
    EXPECT_EQ(lines.size(), 1u);
  }
}

// The default cap lies between the 8000 bytes accepted and the 8500 refused. The failure comes
// without waiting for a line feed and drops the held bytes, so pending() is 0.
TEST(LineFramer, OverlongLineWithoutLineFeedFailsWhileItGrows) {
  LineFramer framer;
  std::vector<std::string> lines;
  EXPECT_TRUE(framer.feed(std::string(8000, 'x'), lines));
  EXPECT_FALSE(framer.feed(std::string(500, 'x'), lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(framer.pending(), 0u);
}

TEST(Frame, AddsCarriageReturnAndLineFeed) {
  EXPECT_EQ(frame("joined"), "joined\r\n");
  EXPECT_EQ(frame(""), "\r\n");
}
