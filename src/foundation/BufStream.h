// A filter stream with a read buffer, a write buffer, or both.
#pragma once
#include <cstdint>

#include "Streams.h"

class TBufferedStream : public TFilterStream {
public:
  static constexpr int32_t DefaultBufferSize = 65536;

  // A size of -1 selects DefaultBufferSize, 0 no buffer in that direction; 1 raises
  // EStreamCreate "Invalid buffer size" (checked before Source is touched).
  TBufferedStream(int32_t ReadBufferSize, int32_t WriteBufferSize, TBaseStream* Source);
  ~TBufferedStream() override;  // best-effort Close; errors are swallowed

  void SetStrictIO(bool Value) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Available() override;
  void Flush() override;
  void Close() override;
};
