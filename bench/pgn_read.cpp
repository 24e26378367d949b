// The PGN reader on a large file: 10,000 games of random legal moves in every
// variant, each move with a clock comment as a server exports them, written
// by the writer into one text of more than 10 MiB. Prints the time to write
// it, to read every game (moves replayed), to read the tags alone, and the
// peak memory of the process.
// Run by hand (never a test): build/bin/pgn_read [games]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "chess/pgn.h"

namespace {

using namespace chess;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

pgn::Game random_game(int number, std::mt19937& rng) {
  pgn::Game g;
  g.start = Position::start(Variant(number % VARIANT_NB));
  g.tags = {{"Event", "Rated Blitz game"},
            {"Site", "https://example.org/" + std::to_string(number)},
            {"Date", pgn::date_value(2026, 1 + number % 12, 1 + number % 28)},
            {"White", "white_player_" + std::to_string(rng() % 1000)},
            {"Black", "black_player_" + std::to_string(rng() % 1000)},
            {"TimeControl", pgn::time_control_value(300, 3)},
            {"WhiteElo", std::to_string(1200 + rng() % 1000)},
            {"BlackElo", std::to_string(1200 + rng() % 1000)}};
  Board b(g.start);
  long long clock[2] = {300000, 300000};
  for (int ply = 0; ply < 90 && !b.outcome().over(); ++ply) {
    const MoveList moves = b.legal_moves();
    const Move m = moves[int(rng() % unsigned(moves.size()))];
    long long& left = clock[b.side_to_move()];
    left -= long(rng() % 6000);
    g.steps.push_back(pgn::Step::of(m, pgn::clock_comment(left)));
    b.push(m);
  }
  g.result = pgn::result_text(b.outcome());
  return g;
}

long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 10000;
  std::mt19937 rng(1);
  std::vector<pgn::Game> made;
  for (int i = 0; i < games; ++i) made.push_back(random_game(i, rng));
  std::size_t plies = 0;
  for (const pgn::Game& g : made) plies += g.steps.size();

  Clock::time_point start = Clock::now();
  std::string text;
  for (const pgn::Game& g : made) text += pgn::write_game(g);
  const double write_s = seconds_since(start);
  made.clear();
  made.shrink_to_fit();
  const long before_kib = peak_kib();

  start = Clock::now();
  const std::vector<pgn::Summary> list = pgn::read_summaries(text);
  const double summary_s = seconds_since(start);

  start = Clock::now();
  std::size_t failed = 0, read_plies = 0;
  {
    const std::vector<pgn::ReadGame> read = pgn::read_games(text);
    for (const pgn::ReadGame& g : read) {
      failed += g.failure.has_value();
      read_plies += g.game.steps.size();
    }
    std::printf("games read: %zu (%zu failed), plies %zu of %zu\n", read.size(), failed, read_plies, plies);
  }
  const double read_s = seconds_since(start);

  std::printf("text: %.1f MiB, %d games\n", double(text.size()) / (1 << 20), games);
  std::printf("write: %.2f s\n", write_s);
  std::printf("read every game: %.2f s (%.1f MiB/s, %.1f us a ply)\n", read_s, double(text.size()) / (1 << 20) / read_s,
              1e6 * read_s / double(read_plies));
  std::printf("read the tags alone: %.3f s (%zu games listed)\n", summary_s, list.size());
  std::printf("peak memory: %ld MiB before reading, %ld MiB after\n", before_kib / 1024, peak_kib() / 1024);
  return failed == 0 && list.size() == std::size_t(games) ? 0 : 1;
}
