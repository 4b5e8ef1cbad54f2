#pragma once

#include <benchmark/benchmark.h>

namespace lantavue::bench {

// Every benchmark here allocates or touches the disk, so wall-clock time is what counts; used as
// BENCHMARK(f)->Apply(wallClock)->Iterations(n). A fixed count keeps the suite's length known.
inline void wallClock(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace lantavue::bench
