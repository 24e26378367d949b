// In-process perft speed of the rules library from each variant's start
// position (bulk counting at the last ply, as the engines do).
// bench/perft_compare.py sets these figures beside the reference engines.
#include <benchmark/benchmark.h>

#include "chess/movegen.h"
#include "chess/position.h"

using namespace chess;

// Set-up stays outside the timed loop, so only perft itself is measured.
static void perft_from_start(benchmark::State& state, Variant v, bool chess960, int depth) {
  // With chess960 true, v is ignored and the benchmark's Arg picks the start position; otherwise
  // the Arg is never read.
  Position pos = chess960 ? Position::chess960(int(state.range(0))) : Position::start(v);
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    nodes = perft(pos, depth);
    // Keeps the compiler from dropping a count whose value the loop doesn't use.
    benchmark::DoNotOptimize(nodes);
  }
  // nodes is one iteration's count; the flag multiplies it by the iterations before dividing by
  // the time: 1,000 nodes over 50 iterations in 2 s gives 25,000 a second.
  state.counters["nodes_per_second"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(perft_from_start, chess, Variant::Standard, false, 5)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft_from_start, chess960, Variant::Standard, true, 5)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft_from_start, suicide, Variant::Suicide, false, 5)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft_from_start, atomic, Variant::Atomic, false, 5)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft_from_start, kingofthehill, Variant::KingOfTheHill, false, 5)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
// One ply shallower than the others, so compare its nodes_per_second, not its time.
BENCHMARK_CAPTURE(perft_from_start, racingkings, Variant::RacingKings, false, 4)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft_from_start, horde, Variant::Horde, false, 5)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft_from_start, threecheck, Variant::ThreeCheck, false, 5)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft_from_start, crazyhouse, Variant::Crazyhouse, false, 5)->Arg(0)->Unit(benchmark::kMillisecond);
