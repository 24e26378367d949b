// The review's time per position: a game of 60 random plies in standard
// chess, crazyhouse and atomic, analysed by the engine each variant gets (and
// standard chess by the built-in search too) at the review's budget. Prints
// the engine's start, then the median and worst wall time per position and
// the whole review. Run by hand (never a test): build/bin/analysis_time [plies]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "game/analysis/game_analyser.h"
#include "game/analysis/position_search.h"
#include "game/opponent/installed_engines.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

chess::Board random_game(chess::Variant variant, int plies) {
  chess::Board board(variant);
  std::mt19937 random(7);
  for (int i = 0; i < plies && !board.outcome().over(); ++i) {
    const chess::MoveList moves = board.legal_moves();
    if (moves.size() == 0) break;
    board.push(moves[random() % moves.size()]);
  }
  return board;
}

void run(const char* label, chess::Variant variant, const std::vector<game::EngineRecord>& engines, int plies) {
  const chess::Board game = random_game(variant, plies);
  const std::vector<chess::Board> positions = game::positions_of(game);
  const auto started = Clock::now();
  std::vector<Clock::time_point> done_at;
  std::size_t seen = 0;
  game::GameAnalyser analyser(positions, game::ANALYSIS_TIME, engines, [] {});
  while (!analyser.finished()) {
    const std::size_t done = analyser.done();
    for (; seen < done; ++seen) done_at.push_back(Clock::now());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (; seen < analyser.done(); ++seen) done_at.push_back(Clock::now());
  std::vector<double> each;
  for (std::size_t i = 1; i < done_at.size(); ++i) each.push_back(ms(done_at[i] - done_at[i - 1]));
  std::sort(each.begin(), each.end());
  std::printf(
      "%-12s %-20s %3zu positions: first after %7.1f ms (engine start and its search), then median %6.1f ms, "
      "worst %6.1f ms; whole review %6.2f s\n",
      label, analyser.engine_name().c_str(), positions.size(), ms(done_at.front() - started),
      each.empty() ? 0.0 : each[each.size() / 2], each.empty() ? 0.0 : each.back(),
      ms(done_at.back() - started) / 1000);
}

}  // namespace

int main(int argc, char** argv) {
  const int plies = argc > 1 ? std::atoi(argv[1]) : 60;
  const std::vector<game::EngineRecord> installed = game::find_installed_engines("", game::engine_folders());
  std::printf("budget %lld ms a position\n", static_cast<long long>(game::ANALYSIS_TIME.count()));
  run("standard", chess::Variant::Standard, {}, plies);
  run("standard", chess::Variant::Standard, installed, plies);
  run("crazyhouse", chess::Variant::Crazyhouse, installed, plies);
  run("atomic", chess::Variant::Atomic, installed, plies);
  return 0;
}
