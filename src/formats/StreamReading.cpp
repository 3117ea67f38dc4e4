#include "StreamReading.h"

#include <algorithm>

#include "ResStrings.h"

namespace {
[[noreturn]] void RaiseShort() { throw EInOutError(LoadResString(SReadLessThanExpected)); }
}  // namespace

void ReadExact(TBaseStream& Stream, void* Buffer, int32_t Count) {
  if (Stream.Read(Buffer, Count) < Count) RaiseShort();
}

void SkipExact(TBaseStream& Stream, int64_t Count) {
  uint8_t scratch[4096];
  while (Count > 0) {
    const auto n = static_cast<int32_t>(std::min<int64_t>(Count, sizeof scratch));
    ReadExact(Stream, scratch, n);
    Count -= n;
  }
}

std::vector<uint8_t> ReadUpTo(TBaseStream& Stream, int64_t Limit) {
  const TRelaxedIO relaxed(Stream);
  std::vector<uint8_t> data;
  size_t size = 0;
  while (int64_t(size) < Limit) {
    const size_t chunk = std::max<size_t>(65536, size);  // doubling keeps the copies few
    data.resize(size + size_t(std::min<int64_t>(int64_t(chunk), Limit - int64_t(size))));
    const auto want = static_cast<int32_t>(std::min<size_t>(data.size() - size, INT32_MAX));
    const int32_t n = std::max(Stream.Read(data.data() + size, want), 0);
    size += size_t(n);
    if (n == 0) break;
  }
  data.resize(size);
  return data;
}
