// The one entry point of glim_bench: every bench/*.cpp registers its benchmarks and this
// runs them. Each benchmark reports its own figure beside a reference measured in the same
// run.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
