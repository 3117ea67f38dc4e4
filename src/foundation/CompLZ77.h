// The project files' own small LZ77 scheme as a filter stream: a window of W bytes that
// starts as zeros, literal runs and back-references to absolute window indices, packed in
// 4-bit units. One parameter n (3 or 4) fixes the sizes:
//   look-ahead A = 1 shl n, longest literal run R = 1 shl (8 - n), window W = 16 shl (8 - n).
// The compressed data has no header, length or end marker: a reader takes exactly the byte
// counts that were written. The compressor's choices are fixed: the same input gives the
// same bytes.
#pragma once
#include <cstdint>
#include <memory>

#include "Streams.h"

GLIM_EXCEPTION(EBadFormat, EInOutError);

// The parameter n of the streams created next (initially 4; the project file uses 3).
extern int32_t LZ77Parameter;

class TLZ77Stream : public TFilterStream {
public:
  // Compresses when Source can write, else decompresses when it can read. A parameter other
  // than 3 or 4 raises EBadFormat "Bad compression parameters".
  explicit TLZ77Stream(TBaseStream* Source);
  ~TLZ77Stream() override;  // best-effort Close; errors are swallowed

  // A failed write to Source ends Write: with StrictIO it raises "Error writing to stream",
  // else the count covers the bytes before the failing chunk.
  int32_t Write(const void* Buffer, int32_t Count) override;
  // Fewer bytes only when the source ran out; the source's StrictIO decides whether that
  // raises.
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Available() override;
  // Compressing: emits everything held, so that data written afterwards starts in a fresh
  // byte. Decompressing: drops a half-used byte.
  void Flush() override;
  void Close() override;
  // Clears the window.
  virtual void Reset();

  const int32_t Parameter;
  const int32_t LookAheadSize;
  const int32_t WindowSize;
  const int32_t MaxLiteralRun;

private:
  bool CompressStep();
  bool EmitLiteralRun();
  bool DecodeToken();
  bool PutNibbles(uint32_t Value, int32_t Bits);
  bool GetNibbles(uint32_t& Value, int32_t Bits);
  bool ReadSourceByte(uint8_t& Byte);
  void StoreByte(uint8_t Byte);
  [[noreturn]] void RaiseWriteError();

  const uint8_t LengthMask;
  uint8_t LookAhead[16];
  uint8_t Pending[32];  // compressing: the literal run; decompressing: decoded bytes
  int32_t Count = 0;    // bytes in LookAhead when compressing, in Pending when decompressing
  int32_t PendingStart = 0;
  int32_t LiteralCount = 0;
  int32_t WindowPos = 0;
  uint8_t NibbleByte = 0;
  int32_t NibbleBits = 0;
  bool Closed = false;
  // W bytes, then copies of the first A so that a match may run past the end unwrapped.
  std::unique_ptr<uint8_t[]> Window;
};
