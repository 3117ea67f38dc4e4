// A plain transcription of the LZ77 compressor (full window scan with modular indices), for
// holding the stream's bytes against and as the benchmark's reference.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

inline std::vector<uint8_t> ReferenceLZ77Compress(const std::vector<uint8_t>& In, int32_t N) {
  const int32_t a = 1 << N, r = 1 << (8 - N), w = 16 << (8 - N);
  std::vector<uint8_t> window(size_t(w), 0), out, run;
  std::deque<uint8_t> ahead;
  int32_t wpos = 0, nibbleBits = 0;
  uint32_t nibbleByte = 0;
  auto put = [&](uint32_t value, int32_t bits) {
    nibbleByte |= (value << nibbleBits) & 0xFF;
    nibbleBits += bits;
    if (nibbleBits >= 8) {
      out.push_back(uint8_t(nibbleByte));
      nibbleBits -= 8;
      nibbleByte = nibbleBits ? (value & 0xFF) >> 4 : 0;
    }
  };
  auto emitRun = [&]() {
    put(uint32_t(run.size() - 1) << N, 8);
    for (uint8_t b : run) put(b, 8);
    run.clear();
  };
  auto store = [&](uint8_t b) {
    wpos = (wpos + 1) % w;
    window[size_t(wpos)] = b;
  };
  auto step = [&]() {
    const int32_t count = int32_t(ahead.size());
    int32_t best = 1, bestPos = 0;
    for (int32_t p = 0; p < w; ++p) {
      if (window[size_t(p)] != ahead[0]) continue;
      int32_t len = count - 1;
      for (int32_t k = 1; k < count; ++k)
        if (ahead[size_t(k)] != window[size_t((p + k) % w)]) {
          len = k;
          break;
        }
      if (len > best) {
        best = len;
        bestPos = p;
      }
    }
    if (best >= 2) {
      if (!run.empty()) emitRun();
      put(uint32_t((bestPos >> 4) << N | (best - 1)), 8);
      put(uint32_t(bestPos & 15), 4);
    } else {
      if (int32_t(run.size()) == r) emitRun();
      run.push_back(ahead[0]);
      best = 1;
    }
    for (int32_t i = 0; i < best; ++i) {
      store(ahead.front());
      ahead.pop_front();
    }
  };
  for (uint8_t b : In) {
    ahead.push_back(b);
    if (int32_t(ahead.size()) == a) step();
  }
  while (!ahead.empty()) step();
  if (!run.empty()) emitRun();
  if (nibbleBits) out.push_back(uint8_t(nibbleByte));
  return out;
}
