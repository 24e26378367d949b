/*
 * Checks with tables of inputs how a line is turned into a command, which messages may be relayed,
 * and how typed codes are sorted. The loops use EXPECT with the input as the message, so one bad
 * row doesn't hide the rest.
 */
#include "server/command.h"

#include <gtest/gtest.h>

using namespace server;
using K = Command::Kind;

TEST(ParseCommand, ReadsEachWord) {
  struct Case {
    std::string line;
    K kind;
    std::string argument;
  };
  // Matching is case-sensitive, and "new" must fill the whole line, so "new " is Unknown, while
  // "join" with nothing after it is still Join. Only one space separates word and argument: "send
  // x" keeps the second.
  const std::vector<Case> cases = {
      {"chess", K::Hello, ""},
      {"new", K::Open, ""},
      {"code", K::Code, ""},
      {"quit", K::Quit, ""},
      {"join 123456", K::Join, "123456"},
      {"join ", K::Join, ""},
      {"join", K::Join, ""},
      {"send play|a.ogg", K::Send, "play|a.ogg"},
      {"send ", K::Send, ""},
      {"send  x", K::Send, " x"},
      {"NEW", K::Unknown, ""},
      {"new ", K::Unknown, ""},
      {"sendx", K::Unknown, ""},
      {"", K::Unknown, ""},
      {"joined", K::Unknown, ""},
  };
  for (const auto& c : cases) {
    auto command = parse_command(c.line);
    EXPECT_EQ(command.kind, c.kind) << c.line;
    EXPECT_EQ(command.argument, c.argument) << c.line;
  }
}

TEST(Relayable, DropsServerKindsBadUtf8AndNul) {
  struct Case {
    std::string message;
    bool relayed;
  };
  // The kind is the text before the first bar, with line feeds trimmed: "\n\nquit\n|x" counts as
  // quit, but "quitting|x" doesn't. The NUL row gives its length, 9, because a plain literal would
  // end at the NUL.
  const std::vector<Case> cases = {
      {"speak|hello", true},
      {"play|select.ogg", true},
      {"move|e2|e4", true},
      {"", true},
      {"quitting|x", true},
      {"Quit", true},
      {"joined", false},
      {"quit", false},
      {"quit|now", false},
      {"\n\nquit\n|x", false},
      {"\njoined", false},
      {" quit", true},  // the client trims line feeds only
      {"speak|caf\xc3\xa9 \xe2\x99\x9e \xf0\x9f\x98\x80", true},
      {"speak|\xff", false},
      {"speak|\xc3", false},              // cut short
      {"speak|\xc0\xaf", false},          // overlong
      {"speak|\xed\xa0\x80", false},      // surrogate
      {"speak|\xf4\x90\x80\x80", false},  // past U+10FFFF
      {std::string("speak|a\0b", 9), false},
  };
  for (const auto& c : cases) EXPECT_EQ(relayable(c.message), c.relayed) << c.message;
}

TEST(ReadCode, SortsTheTypedText) {
  using S = CodeText::Shape;
  struct Case {
    std::string text;
    S shape;
    std::string digits;
  };
  // Spaces and tabs are dropped around the text but not inside it. Two digits still count as
  // Digits, seven are Malformed, and digits stays empty for the other shapes.
  const std::vector<Case> cases = {
      {"123456", S::Digits, "123456"},
      {" 123456\t", S::Digits, "123456"},
      {"42", S::Digits, "42"},
      {"", S::Empty, ""},
      {"  ", S::Empty, ""},
      {"1234567", S::Malformed, ""},
      {"12a456", S::Malformed, ""},
      {"12 34", S::Malformed, ""},
      {"-12345", S::Malformed, ""},
  };
  for (const auto& c : cases) {
    auto code = read_code(c.text);
    EXPECT_EQ(code.shape, c.shape) << c.text;
    EXPECT_EQ(code.digits, c.digits) << c.text;
  }
}
