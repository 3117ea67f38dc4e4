// A seekable in-memory stream that grows by linking blocks, never moving what it holds.
#pragma once
#include <cstdint>

#include "Streams.h"

class TMemStream : public TSeekableStream {
public:
  static constexpr int32_t MemBlockSize = 4096;

  TMemStream();
  ~TMemStream() override;
  void Clear();

  int32_t Write(const void* Buffer, int32_t Count) override;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Available() override;
  int32_t GetPosition() override;
  int32_t GetSize() override;
  void SetPosition(int32_t Position) override;
  void Truncate() override;
};
