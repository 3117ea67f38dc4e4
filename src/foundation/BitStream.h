// Bits packed least-significant first over a byte stream: the first bit written is bit 0 of
// the first byte. TBitWriter and TBitReader are the engines (the deflate coder runs its hot
// loops on their fields); TBitStream is the filter stream built on them.
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Streams.h"

// Raises the data error of the compressed formats, "Error in compressed data".
[[noreturn]] void RaiseCompressedDataError();

inline uint64_t LoadLE64(const uint8_t* P) {
  uint64_t v;
  std::memcpy(&v, P, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}
inline void StoreLE64(uint8_t* P, uint64_t V) {
  if constexpr (std::endian::native == std::endian::big) V = __builtin_bswap64(V);
  std::memcpy(P, &V, 8);
}

// Collects bits in a 64-bit register and whole bytes in a buffer that goes to the sink in
// large writes. The sink therefore sees the bytes only after Drain or Finish.
class TBitWriter {
public:
  static constexpr size_t BufferSize = 65536;

  explicit TBitWriter(TBaseStream& Sink);

  // Appends the low Count bits of Value, whose other bits must be 0. Between two Settle
  // calls at most 56 bits may be put.
  void Put(uint64_t Value, unsigned Count) {
    Bits |= Value << BitCount;
    BitCount += Count;
  }
  // Moves the whole bytes of the register into the buffer; hands a nearly full buffer on.
  void Settle() {
    StoreLE64(Next, Bits);
    const unsigned n = BitCount >> 3;
    Next += n;
    Bits = n ? Bits >> (n * 8) : Bits;
    BitCount &= 7;
    if (Next >= Limit) Drain();
  }
  // Bits put since the last Settle, plus up to 7 left by it.
  unsigned PendingBits() const { return BitCount; }
  // Hands the buffered whole bytes to the sink; the bits of a partial byte stay.
  void Drain();
  // Completes a partial byte with 0 bits and hands everything to the sink.
  void Finish();

private:
  TBaseStream& Sink;
  std::unique_ptr<uint8_t[]> Buffer;
  uint8_t* Next;
  uint8_t* Limit;
  uint64_t Bits = 0;
  unsigned BitCount = 0;
};

// Reads bits while taking from the source only the bytes whose bits are used, so that the
// source is left just after the last byte the reader needed (a container such as zlib's
// goes on reading after the deflate data). Over a seekable source it reads ahead in large
// blocks and seeks back over what it did not use when it ends; over a source with
// look-ahead (a buffered stream, and filters that pass it on) it reads in the source's
// buffer and consumes only what it used; over any other source it takes one byte per
// source read.
//
// Between calls of the careful routines the bits of Bits above BitCount are 0. The fast
// loops of the inflater work on copies of the fields and hand them back normalised.
class TBitReader {
public:
  static constexpr int32_t ReadAheadSize = 32768;
  // The view asked of a look-ahead source: well above the 15 bytes the reader may hold when
  // it asks, so that a view that does not grow means the end of the data.
  static constexpr int32_t LookAheadMin = 64;

  // Switches the source's StrictIO off for the reader's lifetime: a source that ends early
  // must show up as a short read, which the reader reports as a data error.
  explicit TBitReader(TBaseStream& Source);
  ~TBitReader();
  TBitReader(const TBitReader&) = delete;
  TBitReader& operator=(const TBitReader&) = delete;

  // Loads whole bytes until at least N (at most 57) bits are held; false at the end of the
  // source.
  bool TryNeed(unsigned N) {
    while (BitCount < N) {
      if (Next == End && !Fill()) return false;
      Bits |= uint64_t(*Next++) << BitCount;
      BitCount += 8;
    }
    return true;
  }
  void Need(unsigned N) {
    if (!TryNeed(N)) RaiseCompressedDataError();
  }
  void Drop(unsigned N) {
    Bits >>= N;
    BitCount -= N;
  }
  // N bits (at most 32) that Need made available.
  uint32_t Take(unsigned N) {
    const uint32_t v = uint32_t(Bits & ((uint64_t(1) << N) - 1));
    Drop(N);
    return v;
  }
  // Loads one more byte; false at the end of the source.
  bool LoadByte() {
    if (Next == End && !Fill()) return false;
    Bits |= uint64_t(*Next++) << BitCount;
    BitCount += 8;
    return true;
  }
  void AlignToByte() { Drop(BitCount & 7); }
  // Byte-aligned: copies up to Count bytes (held bits, buffer, then the source); returns
  // how many arrived, fewer only at the end of the source.
  int32_t ReadBytes(uint8_t* Dest, int32_t Count);

  // With the buffer used up: reads more (read-ahead) or one byte; false at the end. The
  // fields must be in sync: a look-ahead source may take back whole bytes of Bits.
  bool Fill();
  // Read-ahead: keeps the unread bytes and reads more behind them, as far as the source
  // has bytes. False when nothing was added.
  bool TopUp();
  bool ReadsAhead() const { return Seekable != nullptr || Looks; }
  // How far a read-ahead reaches, at least 64 bytes and at most ReadAheadSize: short while
  // the data is stored blocks, whose bytes then go from the source to the caller directly
  // rather than through the read-ahead.
  void SetReadAhead(int32_t Bytes) { ReadAhead = std::clamp(Bytes, LookAheadMin, ReadAheadSize); }
  bool SourceDry() const { return Dry; }
  // Bytes held that the source no longer has (whole bytes of Bits included).
  int64_t HeldBytes() const { return Looks ? 0 : (End - Next) + (BitCount >> 3); }
  // Input bytes not yet used: held ones and the source's.
  int64_t InputAvailable() const;
  // Ends reading: gives unused read-ahead bytes back to a seekable source and restores the
  // source's StrictIO. Idempotent; raises what the source raises.
  void Finish();

  uint64_t Bits = 0;
  unsigned BitCount = 0;
  const uint8_t* Next;
  const uint8_t* End;

private:
  // Look-ahead: moves to a further view, giving back the whole bytes of Bits, which are
  // the last ones before Next.
  bool LookFurther();
  // Look-ahead: the bytes of the view used so far.
  int32_t ViewUsed() const { return int32_t(Next - View) - int32_t(BitCount >> 3); }

  TBaseStream& Source;
  TSeekableStream* Seekable;
  bool Looks = false;
  const uint8_t* View = nullptr;  // look-ahead: the source's view, Next and End lie in it
  std::unique_ptr<uint8_t[]> Buffer;
  int32_t ReadAhead = ReadAheadSize;
  bool RestoreStrict = false;
  bool Dry = false;
  bool Finished = false;
};

class TBitStream : public TFilterStream {
public:
  // Readable and writable as Source is; a subclass narrows that.
  explicit TBitStream(TBaseStream* Source);
  ~TBitStream() override;  // best-effort Close; errors are swallowed

  // Appends the low Count (at most 32) bits of Value.
  void WriteBits(uint32_t Value, int32_t Count);
  // Reads Count bits into successive bytes of Buffer, eight per byte, the last byte holding
  // the remainder in its low bits; returns the number of bits read (fewer at the end).
  int32_t ReadBits(void* Buffer, int32_t Count);
  // The next bit; "Error in compressed data" at the end of the source.
  int ReadBit();
  // Writing: completes the byte being written with 0 bits and hands all bytes on. Reading:
  // drops the unread rest of a partly read byte.
  void Flush() override;
  void Close() override;
  // While reading, the source's StrictIO stays off (see TBitReader); this sets only ours.
  void SetStrictIO(bool Value) override;

protected:
  TBitWriter& BitWriter();
  TBitReader& BitReader();

  std::unique_ptr<TBitWriter> Writer;
  std::unique_ptr<TBitReader> Reader;
  bool Closed = false;
};
