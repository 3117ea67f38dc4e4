// A filter stream that computes the CRC-32 (ISO 3309, as in PNG and zlib) of every byte
// that passes through it, in either direction.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Streams.h"

// Folds Count bytes into a CRC register (preset FFFFFFFF, result not yet inverted).
uint32_t UpdateCRC32(uint32_t Register, const void* Buffer, size_t Count);

class TCRC32Stream : public TFilterStream {
public:
  // Readable and writable as Source is.
  explicit TCRC32Stream(TBaseStream* Source);

  // PNG starts every chunk's CRC afresh.
  void ResetCRC() { CRCValue = 0xFFFFFFFFu; }
  uint32_t CRC() const { return ~CRCValue; }

  // Folds all Count bytes in, then writes them; returns Source's result.
  int32_t Write(const void* Buffer, int32_t Count) override;
  // Folds in the bytes actually read.
  int32_t Read(void* Buffer, int32_t Count) override;
  // Source's look-ahead; consumed bytes are folded in.
  const uint8_t* LookAhead(int32_t Min, int32_t& Count) override;
  void Consume(int32_t N) override;
  int32_t LookAheadSize() override { return Source->LookAheadSize(); }

  uint32_t CRCValue = 0xFFFFFFFFu;

private:
  const uint8_t* view_ = nullptr;
};
