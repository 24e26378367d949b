// Boards for tests: one read from a FEN that must be valid, and moves played
// from UCI text that must be legal, each failing the test where they are not.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "chess/board.h"

namespace chess::testing_support {

inline Board board(const char* fen, Variant v = Variant::Standard, bool chess960 = false) {
  std::string error;
  auto b = Board::from_fen(fen, v, chess960, &error);
  EXPECT_TRUE(b) << fen << ": " << error;
  return b.value_or(Board(v));
}

inline void play(Board& b, std::initializer_list<const char*> moves) {
  for (const char* text : moves) {
    auto m = b.parse_uci(text);
    ASSERT_TRUE(m) << text << " in " << b.fen();
    b.push(*m);
  }
}

}  // namespace chess::testing_support
