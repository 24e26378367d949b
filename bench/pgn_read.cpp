// The PGN reader on a large file: 10,000 games of random legal moves in every
// variant, each move with a clock comment as a server exports them, written
// by the writer into one text of more than 10 MiB. Prints the time to write
// it, to read every game (moves replayed), to read the tags alone, and the
// peak memory of the process.
// Run by hand (never a test): build/bin/pgn_read [games] [--save FILE];
// build/bin/pgn_read --read FILE reads a file alone, in a process of its own,
// so that its peak memory is the reader's.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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

// Reads the text twice, tags alone then every game; false if a game fails.
bool read_all(const std::string& text) {
  Clock::time_point start = Clock::now();
  const std::vector<pgn::Summary> list = pgn::read_summaries(text);
  const double summary_s = seconds_since(start);
  start = Clock::now();
  std::size_t failed = 0, plies = 0;
  const std::vector<pgn::ReadGame> read = pgn::read_games(text);
  for (const pgn::ReadGame& g : read) {
    failed += g.failure.has_value();
    plies += g.game.steps.size();
  }
  const double read_s = seconds_since(start);
  std::printf("text: %.1f MiB, %zu games (%zu failed), %zu plies\n", double(text.size()) / (1 << 20), read.size(),
              failed, plies);
  std::printf("read every game: %.2f s (%.1f MiB/s, %.2f us a ply)\n", read_s, double(text.size()) / (1 << 20) / read_s,
              1e6 * read_s / double(plies));
  std::printf("read the tags alone: %.3f s (%zu games listed)\n", summary_s, list.size());
  return failed == 0 && list.size() == read.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
    std::ifstream in(argv[2], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const long file_kib = peak_kib();
    const bool ok = read_all(text);
    std::printf("peak memory: %ld MiB with the file read in, %ld MiB after reading it\n", file_kib / 1024,
                peak_kib() / 1024);
    return ok ? 0 : 1;
  }
  const int games = argc > 1 ? std::atoi(argv[1]) : 10000;
  std::mt19937 rng(1);
  std::string text;
  double write_s = 0;
  for (int i = 0; i < games; ++i) {
    const pgn::Game g = random_game(i, rng);
    const Clock::time_point start = Clock::now();
    text += pgn::write_game(g);
    write_s += seconds_since(start);
  }
  std::printf("write: %.2f s\n", write_s);
  if (argc == 4 && std::strcmp(argv[2], "--save") == 0) std::ofstream(argv[3], std::ios::binary) << text;
  return read_all(text) ? 0 : 1;
}
