// CopyStream in place of the real one while it is missing from the core.
#include <algorithm>

#include "StreamUtils.h"

void CopyStream(TBaseStream& Source, TBaseStream* Dest, int32_t Count) {
  uint8_t buffer[4096];
  int32_t copied = 0;
  while (copied < Count && !Source.NoMoreData()) {
    const int32_t n = Source.Read(buffer, std::min<int32_t>(Count - copied, sizeof buffer));
    if (n <= 0) break;
    if (Dest) Dest->Write(buffer, n);
    copied += n;
  }
}
