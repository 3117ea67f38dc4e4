// Runs our code and a reference in turn in every iteration, so that both see the same
// machine load; the benchmark's time is ours, the counters give both rates and their ratio.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

struct TCompareTimes {
  double Ours, Reference;  // mean seconds per run
};

inline TCompareTimes Compare(benchmark::State& State, size_t Bytes, const std::function<void()>& Ours,
                             const std::function<void()>& Reference, const char* ReferenceName) {
  using TClock = std::chrono::steady_clock;
  double ours = 0, ref = 0;
  int64_t runs = 0;
  for (auto _ : State) {
    const auto t0 = TClock::now();
    Ours();
    const auto t1 = TClock::now();
    Reference();
    const auto t2 = TClock::now();
    const double o = std::chrono::duration<double>(t1 - t0).count();
    State.SetIterationTime(o);
    ours += o;
    ref += std::chrono::duration<double>(t2 - t1).count();
    ++runs;
  }
  const double mb = double(Bytes) * double(runs) / 1e6;
  State.SetBytesProcessed(int64_t(Bytes) * runs);
  State.counters["ours_MB/s"] = mb / ours;
  State.counters[std::string(ReferenceName) + "_MB/s"] = mb / ref;
  State.counters["speed_ratio"] = ref / ours;
  return {ours / double(runs), ref / double(runs)};
}
