// Runs our code and a reference in turn in every iteration, so that both see the same
// machine load; the benchmark's time is ours, the counters give both rates and their ratio.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct TCompareTimes {
  double Ours, Reference;  // mean seconds per run
};

// Runs Ours and Reference in turn every iteration, recording each one's seconds; the
// benchmark's own time is ours.
inline void RunInterleaved(benchmark::State& State, const std::function<void()>& Ours,
                           const std::function<void()>& Reference, std::vector<double>& OurTimes,
                           std::vector<double>& ReferenceTimes) {
  using TClock = std::chrono::steady_clock;
  for (auto _ : State) {
    const auto t0 = TClock::now();
    Ours();
    const auto t1 = TClock::now();
    Reference();
    const auto t2 = TClock::now();
    OurTimes.push_back(std::chrono::duration<double>(t1 - t0).count());
    ReferenceTimes.push_back(std::chrono::duration<double>(t2 - t1).count());
    State.SetIterationTime(OurTimes.back());
  }
}

inline TCompareTimes Compare(benchmark::State& State, size_t Bytes, const std::function<void()>& Ours,
                             const std::function<void()>& Reference, const char* ReferenceName) {
  std::vector<double> o, r;
  RunInterleaved(State, Ours, Reference, o, r);
  double ours = 0, ref = 0;
  for (double t : o) ours += t;
  for (double t : r) ref += t;
  const int64_t runs = int64_t(o.size());
  const double mb = double(Bytes) * double(runs) / 1e6;
  State.SetBytesProcessed(int64_t(Bytes) * runs);
  State.counters["ours_MB/s"] = mb / ours;
  State.counters[std::string(ReferenceName) + "_MB/s"] = mb / ref;
  State.counters["speed_ratio"] = ref / ours;
  return {ours / double(runs), ref / double(runs)};
}

// As Compare, with a second reference run in turn with the other two: its rate as
// <OtherName>_MB/s and its ratio to ours as <OtherName>_ratio.
inline void Compare(benchmark::State& State, size_t Bytes, const std::function<void()>& Ours,
                    const std::function<void()>& Reference, const char* ReferenceName,
                    const std::function<void()>& Other, const char* OtherName) {
  double other = 0;
  const TCompareTimes t = Compare(
      State, Bytes, Ours,
      [&] {
        Reference();
        const auto t0 = std::chrono::steady_clock::now();
        Other();
        other += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      },
      ReferenceName);
  const double runs = double(State.iterations());
  // The reference's time above included the other's.
  const double reference = t.Reference - other / runs;
  State.counters[std::string(ReferenceName) + "_MB/s"] = double(Bytes) / 1e6 / reference;
  State.counters["speed_ratio"] = reference / t.Ours;
  State.counters[std::string(OtherName) + "_MB/s"] = double(Bytes) / 1e6 / (other / runs);
  State.counters[std::string(OtherName) + "_ratio"] = other / runs / t.Ours;
}

// As Compare, for image routines: ours and the reference in turn every iteration, and the
// medians of their times as nanoseconds per output pixel (ours_ns_per_px and
// <ReferenceName>_ns_per_px) with speed_ratio = reference / ours.
inline void ComparePerPixel(benchmark::State& State, double OutputPixels, const std::function<void()>& Ours,
                            const std::function<void()>& Reference, const char* ReferenceName) {
  std::vector<double> ours, ref;
  RunInterleaved(State, Ours, Reference, ours, ref);
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  if (ours.empty()) return;
  const double o = median(ours), r = median(ref);
  State.counters["ours_ns_per_px"] = o * 1e9 / OutputPixels;
  State.counters[std::string(ReferenceName) + "_ns_per_px"] = r * 1e9 / OutputPixels;
  State.counters["speed_ratio"] = r / o;
}
