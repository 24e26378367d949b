// The one UTF-8 reader of the game and the server: the edges of each length,
// and every form the standard forbids.
#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace {

struct Case {
  const char* name;
  std::string bytes;
  char32_t code_point;  // of the sequence at the start
  std::size_t length;   // 0: refused
};

const Case kCases[] = {
    {"ascii", "a", U'a', 1},
    {"nul", std::string(1, '\0'), 0, 1},
    {"two bytes, smallest", "\xC2\x80", 0x80, 2},
    {"two bytes, largest", "\xDF\xBF", 0x7FF, 2},
    {"three bytes, smallest", "\xE0\xA0\x80", 0x800, 3},
    {"euro sign", "\xE2\x82\xAC", 0x20AC, 3},
    {"just below the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
    {"just above the surrogates", "\xEE\x80\x80", 0xE000, 3},
    {"four bytes, smallest", "\xF0\x90\x80\x80", 0x10000, 4},
    {"largest code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
    {"only the first sequence counts", "\xC3\xA9\xFF", 0xE9, 2},
    {"lone continuation byte", "\x80", 0xFFFD, 0},
    {"overlong two bytes (C0)", "\xC0\xAF", 0xFFFD, 0},
    {"overlong two bytes (C1)", "\xC1\xBF", 0xFFFD, 0},
    {"overlong three bytes", "\xE0\x80\xAF", 0xFFFD, 0},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0xFFFD, 0},
    {"high surrogate", "\xED\xA0\x80", 0xFFFD, 0},
    {"low surrogate", "\xED\xBF\xBF", 0xFFFD, 0},
    {"past U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 0},
    {"lead F5", "\xF5\x80\x80\x80", 0xFFFD, 0},
    {"lead FF", "\xFF", 0xFFFD, 0},
    {"cut short", "\xE2\x82", 0xFFFD, 0},
    {"four-byte lead at the very end", "\xF0", 0xFFFD, 0},
    {"ascii where a continuation belongs", "\xE2\x28\xA1", 0xFFFD, 0},
};

TEST(Utf8, DecodesEachSequenceOrRefusesIt) {
  for (const Case& c : kCases) {
    const text::Utf8Char got = text::decode_utf8(c.bytes, 0);
    EXPECT_EQ(got.code_point, c.code_point) << c.name;
    EXPECT_EQ(got.bytes, c.length) << c.name;
    // Alone, a case's bytes are whole UTF-8 exactly when its one sequence is.
    if (c.length == 0 || c.length == c.bytes.size()) {
      EXPECT_EQ(text::is_utf8(c.bytes), c.length != 0) << c.name;
    }
  }
}

TEST(Utf8, DecodesFromAnyOffsetWithoutReadingPastTheEnd) {
  const std::string line = "e\xC3\xA9\xF0\x9F\x98\x80";
  EXPECT_EQ(text::decode_utf8(line, 1).code_point, 0xE9u);
  EXPECT_EQ(text::decode_utf8(line, 3).code_point, 0x1F600u);
  EXPECT_EQ(text::decode_utf8(line, 3).bytes, 4u);
  EXPECT_EQ(text::decode_utf8(line, 4).bytes, 0u);  // the middle of a sequence
  // The same four-byte sequence one byte short, at the end of a view.
  EXPECT_EQ(text::decode_utf8(std::string_view(line).substr(0, 6), 3).bytes, 0u);
}

TEST(Utf8, WholeTextIsUtf8OnlyWhenEverySequenceIs) {
  EXPECT_TRUE(text::is_utf8(""));
  EXPECT_TRUE(text::is_utf8("speak|Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
  EXPECT_FALSE(text::is_utf8("speak|Caf\xC3"));         // cut at the end
  EXPECT_FALSE(text::is_utf8("\xC3\xA9\xC3\xA9\x80"));  // a stray byte after good ones
  EXPECT_FALSE(text::is_utf8("abc\xED\xA0\x80xyz"));    // a surrogate in the middle
}

}  // namespace
