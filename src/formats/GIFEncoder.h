// The GIF LZW encoder: a hash-table string table, variable-width codes up to 12 bits with a
// clear code at the start and whenever the table is full, packed into data sub-blocks.
#pragma once
#include <cstdint>
#include <memory>

#include "GIFImage.h"

// The string table: 8009 slots of (key << 12) | code, key = (prefix << 8) | pixel.
class THashTable {
public:
  static constexpr int32_t Size = 8009;
  THashTable() { Clear(); }
  void Clear();
  void Insert(uint32_t Key, int32_t Code);
  // The code of Key, or -1.
  int32_t Lookup(uint32_t Key) const;

private:
  static constexpr uint32_t Empty = 0xFFFFFFFFu;
  static int32_t Hash(uint32_t Key) { return int32_t(((Key >> 4) ^ Key) % Size); }
  static int32_t Next(int32_t Slot) { return Slot == 0 ? Size - 1 : (2 * Slot) % Size; }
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
  bool NextPixel() { return --pixelsLeft_ > 0; }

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
  const uint8_t* pixel_ = nullptr;
  int64_t pixelsLeft_ = 0;
};

class TLZWEncoder : public TGIFEncoder {
protected:
  void Output(int32_t Code) override;
  void Clear() override;
  // Raises "Color not in color table" for a pixel not below the colour count.
  void Compress() override;

private:
  int32_t prefix_ = 0, freeEntry_ = 0;
  std::unique_ptr<THashTable> hashTable_;
};
