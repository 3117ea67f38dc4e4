// A small in-memory stream for the tests of the image routes, and a stream that produces
// a given number of bytes without holding them.
#pragma once
#include <algorithm>
#include <cstring>
#include <vector>

#include "Streams.h"

class TTestStream : public TBaseStream {
public:
  explicit TTestStream(std::vector<uint8_t> data = {}) : Data(std::move(data)) { CanRead = CanWrite = true; }

  int32_t Write(const void* Buffer, int32_t Count) override {
    const auto* p = static_cast<const uint8_t*>(Buffer);
    Data.insert(Data.end(), p, p + Count);
    return Count;
  }
  int32_t Read(void* Buffer, int32_t Count) override {
    StrictWhileReading = StrictWhileReading || StrictIO;
    const auto n = static_cast<int32_t>(std::min<size_t>(size_t(Count), Data.size() - Pos));
    if (n > 0) std::memcpy(Buffer, Data.data() + Pos, size_t(n));
    Pos += size_t(n);
    if (StrictIO && n < Count) throw EInOutError("Read less than expected");
    return n;
  }
  int32_t Available() override { return static_cast<int32_t>(Data.size() - Pos); }

  std::vector<uint8_t> Data;
  size_t Pos = 0;
  bool StrictWhileReading = false;
};

class TCountingStream : public TBaseStream {
public:
  explicit TCountingStream(int64_t size) : Left(size) { CanRead = true; }
  int32_t Write(const void*, int32_t) override { return 0; }
  int32_t Read(void* Buffer, int32_t Count) override {
    const auto n = static_cast<int32_t>(std::min<int64_t>(Count, Left));
    std::memset(Buffer, 'x', size_t(n));
    Left -= n;
    return n;
  }
  int32_t Available() override { return static_cast<int32_t>(std::min<int64_t>(Left, INT32_MAX)); }
  int64_t Left;
};
