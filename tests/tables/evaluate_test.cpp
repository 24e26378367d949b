#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "chess/xorshift.h"
#include "tables/evaluate.h"
#include "tables/search.h"  // is_mate_score
#include "tables/tables.h"
#include "test_boards.h"

namespace tables {
namespace {

using namespace chess;
using testing_support::board_from;
using testing_support::snapshot;

constexpr Variant ALL_VARIANTS[] = {Variant::Standard,    Variant::Suicide, Variant::Atomic,     Variant::KingOfTheHill,
                                    Variant::RacingKings, Variant::Horde,   Variant::ThreeCheck, Variant::Crazyhouse};

// Pairs of positions of one variant, the same side to move, where the first
// is plainly the better one for that side by what the variant rewards.
struct Comparison {
  const char* what;
  Variant variant;
  const char* better;
  const char* worse;
};

const Comparison COMPARISONS[] = {
    {"an extra queen", Variant::Standard, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    {"a king sheltered by its pawns", Variant::Standard,
     "r1bq1rk1/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPP1PPP/R1BQ1RK1 w - - 0 1",
     "r1bq1rk1/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPPKPPP/R1BQ1R2 w - - 0 1"},
    {"the king nearer the hill", Variant::KingOfTheHill, "k7/8/8/8/2K5/8/8/8 w - - 0 1", "k7/8/8/8/8/8/8/K7 w - - 0 1"},
    {"the king further up in the race", Variant::RacingKings, "8/8/4K3/8/8/8/k7/8 w - - 0 1",
     "8/8/8/8/8/8/k7/4K3 w - - 0 1"},
    {"more checks given", Variant::ThreeCheck, "4k3/8/8/8/8/8/8/4K3 w - - 1+3 0 1",
     "4k3/8/8/8/8/8/8/4K3 w - - 3+3 0 1"},
    // The black knight stands better on f6, but on c7 it guards a8, where the
    // rook would check from.
    {"a check to give from a square no enemy guards", Variant::ThreeCheck, "4k3/8/5n2/8/8/8/8/R3K3 w - - 3+3 0 1",
     "4k3/2n5/8/8/8/8/8/R3K3 w - - 3+3 0 1"},
    {"a knight in hand", Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[N] w - - 0 1", "4k3/8/8/8/8/8/8/4K3[] w - - 0 1"},
    {"a queen in hand rather than a knight", Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[Q] w - - 0 1",
     "4k3/8/8/8/8/8/8/4K3[N] w - - 0 1"},
    // With every piece on, ordinary chess wants the king at home; here it
    // wants it on its way up.
    {"the king on its way to the hill", Variant::KingOfTheHill,
     "rnbqkbnr/pppppppp/8/8/8/4K3/PPPPPPPP/RNBQ1BNR w kq - 0 1",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"a sheltered king when the other side has a knight to drop", Variant::Crazyhouse,
     "6k1/5ppp/8/8/8/8/5PPP/6K1[n] w - - 0 1", "6k1/5ppp/8/8/4K3/8/5PPP/8[n] w - - 0 1"},
    {"fewer pieces left", Variant::Suicide, "8/8/8/8/8/8/8/1r1r3R w - - 0 1", "8/8/8/8/8/8/8/1r1r2RR w - - 0 1"},
    {"an enemy piece by its king under attack", Variant::Atomic, "1k6/2n5/8/8/8/8/7Q/K7 w - - 0 1",
     "1k6/2n5/8/8/8/7Q/8/K7 w - - 0 1"},
    // Up a bishop and nothing else is seldom a win; a pawn more often is.
    {"a pawn more rather than a lone bishop more", Variant::Standard, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
     "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1"},
    // The same pawns; only the black one stands in the white one's way or not.
    {"the horde's leading pawn free to queen", Variant::Horde, "7k/7p/P7/8/8/8/4P3/8 w - - 0 1",
     "7k/p7/P7/8/8/8/4P3/8 w - - 0 1"},
    {"black giving a knight for three of the horde's pawns", Variant::Horde, "4k3/pppppppp/8/8/8/8/PPPPP3/8 b - - 0 1",
     "1n2k3/pppppppp/8/8/8/8/PPPPPPPP/8 b - - 0 1"},
    {"black keeping its pieces against the horde", Variant::Horde, "rnbqkbnr/8/8/8/8/PPPPPPPP/PPPPPPPP/8 b kq - 0 1",
     "1nbqkbn1/8/8/8/8/PPPPPPPP/PPPPPPPP/8 b - - 0 1"},
};

TEST(Evaluate, PrefersWhatEachVariantRewards) {
  for (const Comparison& c : COMPARISONS) {
    Board better = board_from(c.better, c.variant), worse = board_from(c.worse, c.variant);
    EXPECT_GT(evaluate_board(better), evaluate_board(worse)) << c.what;
  }
}

TEST(Evaluate, ScoresFromTheSideToMove) {
  // The same placement with the other side to move reads about the other way round.
  Board white = board_from("4k3/8/8/8/8/8/8/3QK3 w - - 0 1", Variant::Standard);
  Board black = board_from("4k3/8/8/8/8/8/8/3QK3 b - - 0 1", Variant::Standard);
  EXPECT_GT(evaluate_board(white), 500);
  EXPECT_LT(evaluate_board(black), -500);
}

TEST(Evaluate, FinishedGamesScoreBeyondAnyPosition) {
  Board lost = board_from("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", Variant::Standard);
  Board won_on_hill = board_from("k7/8/8/3K4/8/8/8/8 b - - 0 1", Variant::KingOfTheHill);
  EXPECT_LT(evaluate_board(lost), -10000);
  EXPECT_GT(evaluate_board(lost), -99999);
  EXPECT_LT(evaluate_board(won_on_hill), -10000) << "black to move has lost: the white king is on the hill";
}

// Random games in every variant: every score lies above the caller's floor,
// and evaluating never changes the board.
TEST(Evaluate, StaysAboveTheFloorAndLeavesTheBoardAsItWas) {
  Xorshift64Star random{0x5eed1234u};
  for (Variant v : ALL_VARIANTS) {
    for (int game = 0; game < 6; ++game) {
      Board board(v);
      for (int ply = 0; ply < 120; ++ply) {
        const std::string before = snapshot(board);
        const int score = evaluate_board(board);
        EXPECT_GT(score, -99999);
        EXPECT_EQ(snapshot(board), before);
        MoveList moves = board.legal_moves();
        if (moves.empty() || board.outcome().over()) break;
        board.push(moves[int(random.next() % unsigned(moves.size()))]);
      }
    }
  }
}

// The same position with the colours swapped and the board turned over.
std::string colours_swapped(const std::string& fen) {
  auto swap_case = [](std::string text) {
    for (char& ch : text) ch = char(std::isupper(ch) ? std::tolower(ch) : std::toupper(ch));
    return text;
  };
  std::istringstream in(fen);
  std::string board, side, castling, ep, word;
  in >> board >> side >> castling >> ep;
  std::string pocket;
  if (auto open = board.find('['); open != std::string::npos) pocket = board.substr(open), board.resize(open);
  std::string turned;
  for (std::istringstream ranks(board); std::getline(ranks, word, '/');)
    turned = turned.empty() ? word : word + '/' + turned;
  std::string out = swap_case(turned) + swap_case(pocket) + (side == "w" ? " b " : " w ") + swap_case(castling) + ' ';
  out += ep == "-" ? ep : std::string{ep[0], ep[1] == '3' ? '6' : '3'};
  while (in >> word) {
    if (auto plus = word.find('+'); plus != std::string::npos)
      word = word.substr(plus + 1) + '+' + word.substr(0, plus);
    out += ' ' + word;
  }
  return out;
}

// Every term counts the same for either side: turning the board over and
// swapping the colours leaves the score of the side to move as it was.
TEST(Evaluate, ScoresBothColoursAlike) {
  Xorshift64Star random{0x77aa11u};
  for (Variant v : {Variant::Standard, Variant::Suicide, Variant::Atomic, Variant::KingOfTheHill, Variant::ThreeCheck,
                    Variant::Crazyhouse}) {
    for (int game = 0; game < 4; ++game) {
      Board board(v);
      for (int ply = 0; ply < 100; ++ply) {
        MoveList moves = board.legal_moves();
        if (moves.empty() || board.outcome().over()) break;
        const std::string swapped = colours_swapped(board.fen());
        EXPECT_EQ(evaluate_board(board), evaluate_board(board_from(swapped, v))) << board.fen() << " / " << swapped;
        board.push(moves[int(random.next() % unsigned(moves.size()))]);
      }
    }
  }
}

// Positions only a saved game holds (it is read leniently): pawns on the
// first and last ranks of both colours, a side without its king. Each is
// scored alike for either colour.
TEST(Evaluate, ScoresBothColoursAlikeInPositionsOnlyASavedGameHolds) {
  struct Case {
    Variant variant;
    const char* fen;
  } cases[] = {
      {Variant::Standard, "P3k2p/8/8/8/8/8/8/p3K2P w - - 0 1"},
      {Variant::Standard, "rnbq1bnP/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNp b - - 0 1"},
      {Variant::Atomic, "4k2P/8/8/8/8/8/8/p3K2p b - - 0 1"},
      {Variant::KingOfTheHill, "P3k2p/8/8/8/8/8/8/p3K2P w - - 0 1"},
      {Variant::ThreeCheck, "P3k2p/8/8/8/8/8/8/p3K2P w - - 2+1 0 1"},
      {Variant::Crazyhouse, "P3k2p/8/8/8/8/8/8/p3K2P[QNPqnp] w - - 0 1"},
      {Variant::Suicide, "P6p/8/8/8/8/8/8/p6P w - - 0 1"},
  };
  for (const Case& c : cases) {
    const std::string swapped = colours_swapped(c.fen);
    EXPECT_EQ(evaluate_board(board_from(c.fen, c.variant, FenMode::Lenient)),
              evaluate_board(board_from(swapped, c.variant, FenMode::Lenient)))
        << c.fen << " / " << swapped;
  }
}

// However much material a position holds (a pocket may hold 64 queens), its
// evaluation never passes for a forced result, nor does the search's score.
TEST(Evaluate, NoMaterialPassesForAForcedWin) {
  const std::string fen = "4k3/8/8/8/8/8/8/4K3[" + std::string(64, 'Q') + "] w - - 0 1";
  for (const std::string& side : {fen, colours_swapped(fen)}) {
    const int score = evaluate(board_from(side, Variant::Crazyhouse).position());
    EXPECT_EQ(score, SCORE_EVAL_LIMIT) << side;
    EXPECT_FALSE(is_mate_score(score)) << side;
  }
  // Both sides so rich: still an ordinary position, scored as one.
  const Board both = board_from("4k3/8/8/8/8/8/8/4K3[" + std::string(64, 'Q') + std::string(64, 'q') + "] w - - 0 1",
                                Variant::Crazyhouse);
  EXPECT_LT(std::abs(evaluate(both.position())), 1000);
}

}  // namespace
}  // namespace tables
