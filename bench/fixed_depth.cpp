// The search at a fixed depth over a fixed set of positions in every variant:
// prints the nodes, best move and score of each, then the speed. Two builds
// that search alike print the same lines above the speed line, so a change
// meant to leave the search as it was can be checked by a diff.
// Run by hand (never a test): build/bin/fixed_depth [extra plies]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chess/uci.h"
#include "tables/search.h"

namespace {

using namespace chess;

struct Case {
  const char* label;
  Variant variant;
  bool chess960;
  int depth;
  const char* fen;
};

// Start positions, positions the casual setting reaches against itself, and
// a few that test one rule: zugzwang in a pawn ending, a won race, a third
// check in reach.
constexpr Case CASES[] = {
    {"standard", Variant::Standard, false, 13, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"standard", Variant::Standard, false, 12, "rnbqkb1r/p1p2pp1/1p2p3/3p3p/5P2/N1P3n1/PP1PP1PP/R1BQKB1R w KQkq - 0 8"},
    {"standard", Variant::Standard, false, 12, "2r1k2r/1b2bp1p/1qnpp2Q/p7/3P2PP/N1P2P2/P3P3/2R1KBNR w Kk - 1 15"},
    {"standard", Variant::Standard, false, 12, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"standard", Variant::Standard, false, 22, "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1"},
    {"chess960", Variant::Standard, true, 12, "bq1br1kr/1p1p1ppp/pn2p3/2p1P3/2n5/2PB4/PPQP1PPP/B1N1RNKR w KQkq - 0 8"},
    {"chess960", Variant::Standard, true, 12, "b2br1kr/1p3p1p/pn1pp1p1/2p5/5q2/1NP1n2P/PPQPBPP1/B3RK1R w k - 0 15"},
    {"chess960", Variant::Standard, true, 12, "1qr1k2r/p1pp1nb1/1pbnpp2/6pp/1P2PP2/2PP4/PR2NQPP/B1N1KBR1 w k - 2 15"},
    {"suicide", Variant::Suicide, false, 12, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1"},
    {"suicide", Variant::Suicide, false, 12, "r2qkb1r/pppb1pp1/n7/7p/2P5/8/PP1PPK1P/RNBQ1B1R w - - 1 8"},
    {"suicide", Variant::Suicide, false, 12, "8/rpp1k1p1/n6r/5p1p/b1P5/P6B/4PK1P/RN5R w - - 2 15"},
    {"suicide", Variant::Suicide, false, 12, "rn1qkb2/p1p3pr/1p1pp3/8/1Pb5/8/P2P1P2/RNB5 w - - 0 15"},
    {"atomic", Variant::Atomic, false, 12, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"atomic", Variant::Atomic, false, 12, "r3kb1r/1p2p1pp/5p2/p2p4/P7/2P3P1/1P1PPP2/RNBK1B2 w kq - 0 8"},
    {"atomic", Variant::Atomic, false, 12, "r4br1/1p2p1pp/4Bp2/p2p4/P2PP3/1PP2kP1/5P2/RNBK4 w - - 3 15"},
    {"atomic", Variant::Atomic, false, 12, "rnbqk3/2pp4/4p1pb/pp3p2/4P1Q1/N2P4/PPP2PPP/R1B1KB1R w KQq - 0 8"},
    {"kingofthehill", Variant::KingOfTheHill, false, 12, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"kingofthehill", Variant::KingOfTheHill, false, 12,
     "r1b1kbnr/ppp2p2/n4qp1/3pp2p/P5P1/2PP1N1B/1P2PP1P/RNBQ1RK1 w kq - 0 8"},
    {"kingofthehill", Variant::KingOfTheHill, false, 12,
     "r3k1nr/ppp3q1/n4pp1/3pp1B1/Pb6/NQPPPp2/5PKP/R4R2 w kq - 0 15"},
    {"kingofthehill", Variant::KingOfTheHill, false, 12,
     "r6r/ppk2p1p/n1pp1npb/3bp3/Pq6/1PNBPN1P/2P2PP1/R1BQ1K1R w - - 5 15"},
    {"racingkings", Variant::RacingKings, false, 12, "8/8/8/8/8/8/krbnNBRK/qrbnNBRQ w - - 0 1"},
    {"racingkings", Variant::RacingKings, false, 12, "8/8/6K1/8/q2Q4/kb6/1b1nNB1R/rr1nNBR1 w - - 14 8"},
    {"racingkings", Variant::RacingKings, false, 12, "q7/5bK1/8/7N/3Q3B/k1b5/3nB2R/rr1nN1R1 w - - 28 15"},
    {"racingkings", Variant::RacingKings, false, 12, "1rRq4/k4K2/8/8/8/7Q/3nN3/3nB1R1 w - - 3 15"},
    {"horde", Variant::Horde, false, 12, "rnbqkbnr/pppppppp/8/1PP2PP1/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP w kq - 0 1"},
    {"horde", Variant::Horde, false, 12, "r2qkb1r/nbpppp2/5pPp/P1P2P2/1PPPPPPP/PPPPPP1P/PPPPPPPP/PPPPPPPP w kq - 1 8"},
    {"horde", Variant::Horde, false, 12,
     "1r2kbr1/q1pppp2/2b2pPp/P1P2P1P/PPPPPPP1/1PPPPPPP/P1PPPP1P/P1PPPPPP w - - 1 15"},
    {"horde", Variant::Horde, false, 12, "3qkbn1/1r1npppr/b7/P2P1PPP/PPPPPPP1/PPPPP1PP/1P2PPPP/PPPPPPPP w - - 1 15"},
    {"3check", Variant::ThreeCheck, false, 12, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 3+3 0 1"},
    {"3check", Variant::ThreeCheck, false, 12,
     "r1b1k1nr/1pp2pp1/2n2q2/p1bpp2p/P7/2BPPNP1/1PP2P1P/RN1QKB1R w KQkq - 3+3 0 8"},
    {"3check", Variant::ThreeCheck, false, 12,
     "5k1r/1pp1npp1/r1n2q2/p1bpp2p/P5bP/2BPPNP1/1PP2PB1/RN1Q1K1R w - - 3+3 9 15"},
    {"3check", Variant::ThreeCheck, false, 12, "r4rk1/ppp2pp1/4pn1p/1bp5/7P/P3P3/PBPP1PP1/R3K2R w - - 3+1 0 15"},
    {"crazyhouse", Variant::Crazyhouse, false, 11, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"},
    {"crazyhouse", Variant::Crazyhouse, false, 11,
     "rnb1k2r/ppppnppp/8/1q2p1B1/8/3P3N/PPQ1PPPP/RN2KB1R[Bp] w KQkq - 4 8"},
    {"crazyhouse", Variant::Crazyhouse, false, 11,
     "r3k2r/ppp2ppp/1qnp4/1N2p3/PB2P3/1p1P3b/1P3PPP/RNQ1KB1R[Bn] w KQkq - 0 15"},
    {"crazyhouse", Variant::Crazyhouse, false, 11,
     "r5n1/1p1kppb1/p1np4/1qp4B/2b4P/BP2P3/P1PP1PP1/RN2K1NR[Rqpp] w KQ - 0 15"},
};

}  // namespace

int main(int argc, char** argv) {
  const int extra = argc > 1 ? std::atoi(argv[1]) : 0;
  std::uint64_t total_nodes = 0;
  std::chrono::duration<double> total_time{};
  for (const Case& c : CASES) {
    std::string error;
    const auto pos = Position::from_fen(c.fen, c.variant, c.chess960, &error);
    if (!pos) {
      std::printf("%s: cannot read %s: %s\n", c.label, c.fen, error.c_str());
      return 1;
    }
    // A table of its own for each position, so that no search depends on the one before.
    ::tables::Searcher searcher;
    ::tables::SearchLimits limits;
    limits.max_depth = c.depth + extra;
    const auto start = std::chrono::steady_clock::now();
    const ::tables::SearchReport report = searcher.run(*pos, limits);
    total_time += std::chrono::steady_clock::now() - start;
    total_nodes += report.nodes;
    std::printf("%-14s depth %2d nodes %9llu bestmove %-6s score %6d  %s\n", c.label, report.depth,
                static_cast<unsigned long long>(report.nodes), move_to_uci(*pos, report.best).c_str(), report.score,
                c.fen);
  }
  std::printf("total nodes %llu\n", static_cast<unsigned long long>(total_nodes));
  std::printf("speed: %.2f s, %.0f nodes/s\n", total_time.count(), double(total_nodes) / total_time.count());
  return 0;
}
