// A seekable in-memory stream that grows by linking blocks, never moving what it holds.
#pragma once
#include <cstdint>

#include "Streams.h"

// One block of a TMemStream: Capacity data bytes follow the header in the same allocation.
struct TMemBlock {
  int32_t Capacity;
  TMemBlock* Next;
  uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

class TMemStream : public TSeekableStream {
public:
  static constexpr int32_t MemBlockSize = 4096;

  TMemStream();
  ~TMemStream() override;
  // Frees every block; size and position 0.
  void Clear();

  int32_t Write(const void* Buffer, int32_t Count) override;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Available() override;
  int32_t GetPosition() override;
  int32_t GetSize() override;
  // Raises EInOutError "Error moving stream pointer" outside 0..size, leaving the position.
  void SetPosition(int32_t Position) override;
  // Frees the blocks after the current one; the rest of the current block stays.
  void Truncate() override;

  // The blocks in stream order; nullptr while the stream owns none.
  const TMemBlock* FirstBlock() const { return first_; }

private:
  TMemBlock* first_ = nullptr;
  TMemBlock* current_;  // never nullptr: EmptyMemBlock while the stream owns no block
  int32_t blockPos_ = 0;
  int32_t dataSize_ = 0;
  int32_t position_ = 0;
};
