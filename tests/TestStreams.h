// In-memory streams for the tests: a seekable one over a byte vector, and one that cannot
// seek, can limit the bytes per read and can stop accepting writes. Header-only, so that the
// benchmarks use them too.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "Streams.h"

class TTestMemStream : public TSeekableStream {
public:
  TTestMemStream() { CanRead = CanWrite = true; }
  explicit TTestMemStream(std::vector<uint8_t> Bytes) : Data(std::move(Bytes)) { CanRead = CanWrite = true; }

  int32_t Write(const void* Buffer, int32_t Count) override {
    if (Count <= 0) return 0;
    if (Data.size() < size_t(Position) + size_t(Count)) Data.resize(size_t(Position) + size_t(Count));
    std::memcpy(Data.data() + Position, Buffer, size_t(Count));
    Position += Count;
    return Count;
  }
  int32_t Read(void* Buffer, int32_t Count) override {
    ++Reads;
    const int32_t n = std::clamp<int32_t>(int32_t(Data.size()) - Position, 0, std::max(Count, 0));
    if (n > 0) std::memcpy(Buffer, Data.data() + Position, size_t(n));
    Position += n;
    if (n < Count && StrictIO) throw EInOutError("Read less than expected");
    return n;
  }
  int32_t Available() override { return std::max<int32_t>(int32_t(Data.size()) - Position, 0); }
  int32_t GetPosition() override { return Position; }
  int32_t GetSize() override { return int32_t(Data.size()); }
  void SetPosition(int32_t P) override { Position = P; }
  void Truncate() override { Data.resize(size_t(Position)); }

  std::vector<uint8_t> Data;
  int32_t Position = 0;
  int32_t Reads = 0;
};

class TTestPipe : public TBaseStream {
public:
  explicit TTestPipe(std::vector<uint8_t> Bytes = {}, int32_t MaxPerRead = 1 << 30)
      : Data(std::move(Bytes)), MaxPerRead(MaxPerRead) {
    CanRead = CanWrite = true;
  }

  int32_t Write(const void* Buffer, int32_t Count) override {
    const int64_t room = std::max<int64_t>(WriteLimit - int64_t(Data.size()), 0);
    const int32_t n = int32_t(std::min<int64_t>(std::max(Count, 0), room));
    const uint8_t* p = static_cast<const uint8_t*>(Buffer);
    Data.insert(Data.end(), p, p + n);
    if (n < Count && StrictIO) throw EInOutError("Write failed");
    return n;
  }
  int32_t Read(void* Buffer, int32_t Count) override {
    ++Reads;
    const int32_t n = int32_t(std::min<int64_t>(std::min<int64_t>(int64_t(Data.size() - Position), MaxPerRead), std::max(Count, 0)));
    if (n > 0) std::memcpy(Buffer, Data.data() + Position, size_t(n));
    Position += size_t(n);
    if (n < Count && StrictIO) throw EInOutError("Read less than expected");
    return n;
  }
  int32_t Available() override { return int32_t(Data.size() - Position); }

  std::vector<uint8_t> Data;
  size_t Position = 0;
  int32_t MaxPerRead;
  int64_t WriteLimit = INT64_MAX;
  int32_t Reads = 0;
};
