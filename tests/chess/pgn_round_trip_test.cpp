// PGN written and read back: random legal games of every variant (drops, and
// crazyhouse placements between moves), with comments and clocks, give the
// same steps, start and final position; every line of movetext stays below
// 80 characters.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "chess/movegen.h"
#include "chess/pgn.h"
#include "chess/variant_rules.h"

using namespace chess;
using namespace chess::pgn;

namespace {

// A placement the game's own crazyhouse rule would let the side to move make:
// a pocket piece on an empty square (a pawn off the first and last ranks),
// giving the opponent no check.
std::optional<Step> random_placement(const Board& board, std::mt19937& rng) {
  const Color us = board.side_to_move();
  // Twenty random tries stand in for a full search, so no placement may be found even where one
  // exists; the caller then goes straight on to a move.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const PieceType t = PieceType(PAWN + int(rng() % 5));
    if (board.position().pocket_count(us, t) == 0) continue;
    const Square s = Square(rng() % 64);
    // The trial runs on a copy, so a rejected placement leaves the game's own board as it was.
    Board after = board;
    if ((t == PAWN && (rank_of(s) == 0 || rank_of(s) == 7)) || !after.drop_at(s, make_piece(us, t))) continue;
    const Square their_king = after.position().king_square(~us);
    if (their_king != SQ_NONE && after.attackers_to(their_king, us)) continue;
    // A placement does not pass the turn, so the same side must still have a legal move after it.
    if (!after.is_consistent() || after.legal_move_count() == 0) continue;
    return Step::placed(make_piece(us, t), s);
  }
  return std::nullopt;
}

struct Played {
  Game game;
  Board end;
};

Played random_game(const Position& start, std::mt19937& rng) {
  Played p{Game{start, {}, {}, {}, "*"}, Board(start)};
  // Milliseconds: 300000 is five minutes.
  long long clock = 300000;
  for (int ply = 0; ply < 160 && !p.end.outcome().over(); ++ply) {
    if (rules::has_drops(start.variant()) && rng() % 3 == 0)
      if (std::optional<Step> placed = random_placement(p.end, rng)) {
        // The same drop has just succeeded on a copy, so its answer is not checked again. Board
        // and steps must take it together, or the end would not be the position the record leads
        // to.
        p.end.drop_at(placed->square, placed->piece);
        p.game.steps.push_back(*placed);
      }
    // Listed only after the placement, which can block moves or open new ones.
    const MoveList moves = p.end.legal_moves();
    if (moves.empty()) break;
    const Move m = moves[int(rng() % unsigned(moves.size()))];
    std::string comment;
    clock -= long(rng() % 9000);
    if (rng() % 4 == 0) comment = clock_comment(clock);
    // With a clock in front the comment has 14 + 1 + 66 = 81 characters, too many for one line, so
    // the writer must break it and the reader must join it again unchanged.
    if (rng() % 9 == 0)
      comment += (comment.empty() ? "" : " ") + std::string(
                                                    "a long remark that has to be broken "
                                                    "over the lines of the movetext");
    p.game.steps.push_back(Step::of(m, comment));
    p.end.push(m);
  }
  // A game cut off at 160 plies has no outcome and gets "*".
  p.game.result = result_text(p.end.outcome());
  return p;
}

void expect_short_movetext_lines(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    if (line.empty() || line[0] != '[') {
      EXPECT_LT(line.size(), 80u) << line;
    }
}

}  // namespace

TEST(PgnRoundTrip, RandomGamesOfEveryVariantReadBackAsWritten) {
  std::vector<Position> starts;
  for (int v = 0; v < VARIANT_NB; ++v) starts.push_back(Position::start(Variant(v)));
  starts.push_back(Position::chess960(0));
  starts.push_back(Position::chess960(959));
  // Black's pawn has just passed d6, so e5xd6 en passant is possible at once, and the count starts
  // at move 14: details that survive only if the start position is written out.
  starts.push_back(*Position::from_fen("r3k2r/1pp2ppp/8/3pP3/8/8/PPP2PPP/R3K2R w KQkq d6 0 14", Variant::Standard));
  // The fixed seed gives the same games on each run with the same move order, which the minimum
  // counts below rely on.
  std::mt19937 rng(20270103);
  int placements = 0, drops = 0, games = 0;
  for (const Position& start : starts)
    for (int round = 0; round < 12; ++round) {
      Played played = random_game(start, rng);
      const std::string text = write_game(played.game);
      expect_short_movetext_lines(text);
      const std::vector<ReadGame> back = read_games(text);
      ASSERT_EQ(back.size(), 1u) << text;
      ASSERT_FALSE(back[0].failure) << failure_text(back[0]) << "\n" << text;
      EXPECT_EQ(back[0].game.start.fen(), start.fen());
      EXPECT_EQ(back[0].game.start.is_chess960(), start.is_chess960());
      EXPECT_EQ(back[0].game.steps, played.game.steps) << text;
      EXPECT_EQ(back[0].last.fen(), played.end.fen()) << text;
      EXPECT_EQ(back[0].game.result, played.game.result);
      const std::optional<Board> again = replay(back[0].game);
      ASSERT_TRUE(again);
      EXPECT_EQ(again->fen(), played.end.fen());
      // A FEN holds no history, so this comparison shows that the replayed board also went through
      // the same earlier positions.
      EXPECT_EQ(again->is_repetition(), played.end.is_repetition());
      for (const Step& s : played.game.steps) {
        placements += s.kind == Step::Placement;
        drops += s.kind == Step::Move && s.move.is_drop();
      }
      ++games;
    }
  // The random games did reach what they are meant to cover.
  EXPECT_GT(placements, 20);
  EXPECT_GT(drops, 20);
  // Eight variants, two Chess960 set-ups and the FEN position make 11 starts, with 12 rounds each.
  EXPECT_EQ(games, 11 * 12);
}

TEST(PgnRoundTrip, ManyGamesInOneTextReadBackInOrder) {
  std::mt19937 rng(7);
  std::string text;
  std::vector<Played> played;
  for (int v = 0; v < VARIANT_NB; ++v) {
    played.push_back(random_game(Position::start(Variant(v)), rng));
    played.back().game.tags = {{"Round", std::to_string(v + 1)}};
    text += write_game(played.back().game);
  }
  const std::vector<ReadGame> back = read_games(text);
  ASSERT_EQ(back.size(), played.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].index, i);
    EXPECT_FALSE(back[i].failure) << failure_text(back[i]);
    EXPECT_EQ(back[i].last.fen(), played[i].end.fen());
    EXPECT_EQ(tag_value(back[i].game.tags, "Round"), std::to_string(i + 1));
    // The offsets must cut out exactly one game's text; at(0) throws if nothing is read from it.
    EXPECT_EQ(read_games(text.substr(back[i].begin, back[i].end - back[i].begin)).at(0).last.fen(),
              played[i].end.fen());
  }
}
