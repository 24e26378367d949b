// The positions of the perft tests (tests/data/perft.txt, taken from
// Fairy-Stockfish; see tools/make_perft_data.py) with their reference counts,
// for every test that wants many positions of every variant.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chess/movegen.h"
#include "chess/position.h"

namespace chess {

struct PerftCase {
  std::string variant, fen;
  std::vector<std::uint64_t> counts;
};

inline std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

inline std::vector<PerftCase> load_cases() {
  std::vector<PerftCase> cases;
  std::ifstream in(VELKARO_TEST_DATA "/perft.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t a = line.find('|'), b = line.rfind('|');
    PerftCase c{trim(line.substr(0, a)), trim(line.substr(a + 1, b - a - 1)), {}};
    std::istringstream counts(line.substr(b + 1));
    for (std::uint64_t n; counts >> n;) c.counts.push_back(n);
    cases.push_back(c);
  }
  return cases;
}

inline Position setup(const PerftCase& c) {
  bool is960 = c.variant == "chess960";
  Variant v = Variant::Standard;
  if (!is960) {
    EXPECT_TRUE(variant_from_uci_name(c.variant, v)) << c.variant;
  }
  if (c.fen == "startpos") return is960 ? Position::chess960(518) : Position::start(v);
  std::string error;
  auto pos = Position::from_fen(c.fen, v, is960, &error);
  EXPECT_TRUE(pos) << error;
  return pos.value_or(Position());
}

// The position and every position one legal move on.
inline std::vector<Position> with_children(const Position& root) {
  MoveList first;
  generate_legal_moves(root, first);
  std::vector<Position> positions{root};
  for (Move m : first) {
    positions.push_back(root);
    positions.back().play(m);
  }
  return positions;
}

}  // namespace chess
