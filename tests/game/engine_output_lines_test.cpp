// Cutting an engine's output into lines, as it comes in reads of any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/platform/engine_output_lines.h"

using game::LONGEST_ENGINE_LINE;
using game::next_output_line;

namespace {

// The cases build their lengths from this limit, so they stay on its edge if it changes.
constexpr std::size_t L = LONGEST_ENGINE_LINE;

// Every line of `output`, read `chunk` bytes at a time (the reader asks for
// 4096 bytes; a pipe may give fewer).
std::vector<std::string> lines_of(const std::string& output, std::size_t chunk) {
  std::size_t at = 0;
  auto read_chunk = [&](char* buffer, std::size_t size) {
    // Gives the least of the room offered, the chunk size and what is left. Once everything is
    // read this is 0, which tells next_output_line that the output has ended.
    const std::size_t n = std::min({size, chunk, output.size() - at});
    std::memcpy(buffer, output.data() + at, n);
    at += n;
    return n;
  };
  // `unread` and `ended` carry over from call to call, since one read may bring several lines or
  // only part of one.
  std::string unread;
  bool ended = false;
  std::vector<std::string> lines;
  while (auto line = next_output_line(unread, ended, read_chunk)) lines.push_back(*line);
  return lines;
}

// The running alphabet makes a lost, doubled or shifted byte show up in the comparison, which a
// single repeated letter would not.
std::string letters(std::size_t n) {
  std::string text(n, ' ');
  for (std::size_t i = 0; i < n; ++i) text[i] = char('a' + i % 26);
  return text;
}

TEST(EngineOutputLines, LinesComeWholeUpToTheLongestAndInPiecesThatHoldEveryByteBeyond) {
  const std::string longest = letters(L), longer = letters(L + 1), twice = letters(2 * L + 7);
  std::string cr_at_cut = letters(L + 3);
  // This \r is the last byte of the first piece, but no \n follows it, so it is content and must
  // be kept.
  cr_at_cut[L - 1] = '\r';
  const struct {
    const char* label;
    std::string output;
    std::vector<std::string> lines;
  } cases[] = {
      {"short lines, either ending", "info a\r\nbestmove e2e4\n\nlast", {"info a", "bestmove e2e4", "", "last"}},
      {"a lone \\r stays", "a\rb\r\n\r", {"a\rb", ""}},
      {"the longest whole", longest + "\n" + "next\n", {longest, "next"}},
      {"the longest whole, ended by \\r\\n", longest + "\r\n" + "next\n", {longest, "next"}},
      {"the longest at the end of the output", longest + "\r", {longest}},
      {"one byte more", longer + "\n", {longer.substr(0, L), longer.substr(L)}},
      {"one byte more, ended by \\r\\n", longer + "\r\n", {longer.substr(0, L), longer.substr(L)}},
      {"a \\r last in a piece", cr_at_cut + "\n", {cr_at_cut.substr(0, L), cr_at_cut.substr(L)}},
      {"three pieces, output unended", twice, {twice.substr(0, L), twice.substr(L, L), twice.substr(2 * L)}},
  };
  // Reading one byte at a time also parts each \r from its \n.
  for (const auto& c : cases)
    for (std::size_t chunk : {std::size_t(4096), std::size_t(1000), std::size_t(1)}) {
      const std::vector<std::string> got = lines_of(c.output, chunk);
      // The sizes are compared first because the loop below indexes both lists by `got`.
      if (got.size() != c.lines.size()) {
        ADD_FAILURE() << c.label << ", read " << chunk << " bytes at a time: " << got.size() << " lines, not "
                      << c.lines.size();
        continue;
      }
      // Only the sizes are printed on a mismatch, as the lines themselves can be very long.
      for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(got[i] == c.lines[i]) << c.label << ", read " << chunk << " bytes at a time: line " << i << " has "
                                          << got[i].size() << " bytes, not " << c.lines[i].size();
    }
}

}  // namespace
