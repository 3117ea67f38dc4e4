// The GIF LZW encoder: a hash-table string table, variable-width codes up to 12 bits with a
// clear code at the start and whenever the table is full, packed into data sub-blocks.
#pragma once
#include <cstdint>
#include <memory>

#include "GIFImage.h"

// The string table: slots of (key << 12) | code, key = (prefix << 8) | pixel (20 bits).
// Twice as many slots as codes keeps probes short; a multiplicative hash and linear probing
// keep the lookup, which each pixel waits on, a few cycles long. Which slot holds a string
// never reaches the file: the codes out are the same with any table.
class THashTable {
public:
  static constexpr int32_t Size = 8192;
  THashTable() { Clear(); }
  void Clear();
  void Insert(uint32_t Key, int32_t Code) {
    int32_t slot;
    if (Probe(Key, slot) < 0) Store(slot, Key, Code);
  }
  // The code of Key, or -1.
  int32_t Lookup(uint32_t Key) const {
    int32_t slot;
    return Probe(Key, slot);
  }
  // Lookup and the empty slot where Key would go, in one walk: the encoder's hot path. The
  // table never holds more than 4096 entries, so an empty slot is always found.
  int32_t Probe(uint32_t Key, int32_t& Slot) const {
    uint32_t slot = (Key * 0x9E3779B1u) >> 19;
    for (;;) {
      const uint32_t entry = table_[slot];
      if ((entry >> 12) == Key) return int32_t(entry & 0xFFF);
      if (entry == Empty) {
        Slot = int32_t(slot);
        return -1;
      }
      slot = (slot + 1) & (Size - 1);
    }
  }
  void Store(int32_t Slot, uint32_t Key, int32_t Code) { table_[Slot] = (Key << 12) | (uint32_t(Code) & 0xFFF); }

private:
  // No key has all 20 bits set (the largest prefix is 4094).
  static constexpr uint32_t Empty = 0xFFFFFFFFu;
  uint32_t table_[Size];
};

// A write-only stream over another one; reading and seeking raise "Invalid stream operation".
class TGIFStream : public TStream {
public:
  TGIFStream(TStream& Stream, TGIFWarningEvent OnWarning) : OnWarning(std::move(OnWarning)), Stream(&Stream) {}
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Seek(int32_t Offset, int32_t Origin) override;

  TGIFWarningEvent OnWarning;
  TStream* Stream;  // not owned

protected:
  uint8_t buffer_[256];
  int32_t bufferCount_ = 0;
};

// Packs what is written to it into data sub-blocks of up to 255 bytes; Close (or the
// destructor, best effort) writes the last, partly filled one.
class TGIFWriter : public TGIFStream {
public:
  TGIFWriter(TStream& Stream, TGIFWarningEvent OnWarning) : TGIFStream(Stream, std::move(OnWarning)) {
    bufferCount_ = 1;  // byte 0 is the length of the sub-block being filled
  }
  ~TGIFWriter() override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  void Put(uint8_t Byte) {
    buffer_[bufferCount_++] = Byte;
    if (bufferCount_ == 256) FlushBuffer();
  }
  void FlushBuffer();
  void Close();
  // Bytes wait in the buffer: a flush inside Write leaves the rest of its bytes marked.
  bool OutputDirty() const { return bufferCount_ > 1; }
};

class TGIFEncoder {
public:
  virtual ~TGIFEncoder() = default;
  // One frame's image data: code size byte, sub-blocks, terminator.
  void Encode(TStream& Stream, int32_t BitsPerPixel, int32_t Width, int32_t Height, bool Interlace,
              const uint8_t* Data, int32_t MaxColor);

  TGIFWarningEvent OnWarning;

protected:
  virtual void Output(int32_t Code);
  virtual void Clear() = 0;
  virtual void Compress() = 0;

  int32_t maxColor_ = 0;
  uint8_t bitsPerPixel_ = 0;
  TStream* stream_ = nullptr;
  int32_t width_ = 0, height_ = 0;
  bool interlace_ = false;
  const uint8_t* data_ = nullptr;
  std::unique_ptr<TGIFWriter> writer_;
  uint32_t outputBucket_ = 0;
  int32_t outputBits_ = 0;
  bool clearFlag_ = false;
  int32_t bitsPerCode_ = 0, initialBitsPerCode_ = 0;
  int32_t maxCode_ = 0, clearCode_ = 0, eofCode_ = 0, baseCode_ = 0;
  int64_t pixelsLeft_ = 0;
};

class TLZWEncoder : public TGIFEncoder {
protected:
  void Output(int32_t Code) override;
  void Clear() override;
  // Raises "Color not in color table" for a pixel not below the colour count.
  void Compress() override;

private:
  int32_t freeEntry_ = 0;
  std::unique_ptr<THashTable> hashTable_;
};
