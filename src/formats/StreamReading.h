// Reading helpers of the format handlers: relaxed reads, skipping and reading up to a limit.
#pragma once
#include <cstdint>
#include <vector>

#include "Streams.h"

// Lets reads come back short while it lives; restores strict I/O afterwards.
class TRelaxedIO {
public:
  explicit TRelaxedIO(TBaseStream& Stream) : stream_(Stream), wasStrict_(Stream.StrictIO) {
    if (wasStrict_) stream_.SetStrictIO(false);
  }
  ~TRelaxedIO() {
    if (wasStrict_) stream_.SetStrictIO(true);
  }
  TRelaxedIO(const TRelaxedIO&) = delete;
  TRelaxedIO& operator=(const TRelaxedIO&) = delete;

private:
  TBaseStream& stream_;
  const bool wasStrict_;
};

// Reads exactly Count bytes; a stream that ends first raises EInOutError "Read less than
// expected", whatever its strict-I/O switch.
void ReadExact(TBaseStream& Stream, void* Buffer, int32_t Count);
// Passes over Count bytes, which must be there (as ReadExact).
void SkipExact(TBaseStream& Stream, int64_t Count);
// Up to Limit bytes, fewer when the stream ends first. Memory grows with the data read,
// never with Limit alone.
std::vector<uint8_t> ReadUpTo(TBaseStream& Stream, int64_t Limit);
