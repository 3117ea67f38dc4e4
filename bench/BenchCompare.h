// Runs our code and a reference in turn in every iteration, so that both see the same
// machine load; the benchmark's time is ours, the counters give both rates and their ratio.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

struct TCompareTimes {
  double Ours, Reference;  // mean seconds per run
};

// Runs each of Runs in turn every iteration, recording each one's seconds in the matching
// entry of Times; the benchmark's own time is the first one's (ours).
inline void RunInterleaved(benchmark::State& State, std::initializer_list<const std::function<void()>*> Runs,
                           std::initializer_list<std::vector<double>*> Times) {
  using TClock = std::chrono::steady_clock;
  for (auto _ : State) {
    auto times = Times.begin();
    for (const std::function<void()>* run : Runs) {
      const auto t0 = TClock::now();
      (*run)();
      (*times++)->push_back(std::chrono::duration<double>(TClock::now() - t0).count());
    }
    State.SetIterationTime((*Times.begin())->back());
  }
}

inline void RunInterleaved(benchmark::State& State, const std::function<void()>& Ours,
                           const std::function<void()>& Reference, std::vector<double>& OurTimes,
                           std::vector<double>& ReferenceTimes) {
  RunInterleaved(State, {&Ours, &Reference}, {&OurTimes, &ReferenceTimes});
}

inline double MeanSeconds(const std::vector<double>& Times) {
  double sum = 0;
  for (double t : Times) sum += t;
  return Times.empty() ? 0 : sum / double(Times.size());
}

// The counters of ours against a reference from their times: ours_MB/s,
// <ReferenceName>_MB/s and speed_ratio.
inline TCompareTimes ReportRates(benchmark::State& State, size_t Bytes, const std::vector<double>& OurTimes,
                                 const std::vector<double>& ReferenceTimes, const char* ReferenceName) {
  const double ours = MeanSeconds(OurTimes), ref = MeanSeconds(ReferenceTimes), mb = double(Bytes) / 1e6;
  State.SetBytesProcessed(int64_t(Bytes) * int64_t(OurTimes.size()));
  State.counters["ours_MB/s"] = mb / ours;
  State.counters[std::string(ReferenceName) + "_MB/s"] = mb / ref;
  State.counters["speed_ratio"] = ref / ours;
  return {ours, ref};
}

inline TCompareTimes Compare(benchmark::State& State, size_t Bytes, const std::function<void()>& Ours,
                             const std::function<void()>& Reference, const char* ReferenceName) {
  std::vector<double> o, r;
  RunInterleaved(State, Ours, Reference, o, r);
  return ReportRates(State, Bytes, o, r, ReferenceName);
}

// As Compare, with a second reference run in turn with the other two: its rate as
// <OtherName>_MB/s and its ratio to ours as <OtherName>_ratio.
inline void Compare(benchmark::State& State, size_t Bytes, const std::function<void()>& Ours,
                    const std::function<void()>& Reference, const char* ReferenceName,
                    const std::function<void()>& Other, const char* OtherName) {
  std::vector<double> o, r, x;
  RunInterleaved(State, {&Ours, &Reference, &Other}, {&o, &r, &x});
  const TCompareTimes t = ReportRates(State, Bytes, o, r, ReferenceName);
  const double other = MeanSeconds(x);
  State.counters[std::string(OtherName) + "_MB/s"] = double(Bytes) / 1e6 / other;
  State.counters[std::string(OtherName) + "_ratio"] = other / t.Ours;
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
