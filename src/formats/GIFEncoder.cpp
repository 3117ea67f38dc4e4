#include "GIFEncoder.h"

#include <algorithm>
#include <cstring>

#include "ResStrings.h"

void THashTable::Clear() { std::memset(table_, 0xFF, sizeof table_); }

int32_t TGIFStream::Read(void*, int32_t) { throw Exception(LoadResString(SGIFInvalidStreamOp)); }
int32_t TGIFStream::Seek(int32_t, int32_t) { throw Exception(LoadResString(SGIFInvalidStreamOp)); }

TGIFWriter::~TGIFWriter() {
  try {
    Close();
  } catch (...) {
  }
}

int32_t TGIFWriter::Write(const void* Buffer, int32_t Count) {
  const auto* p = static_cast<const uint8_t*>(Buffer);
  for (int32_t left = Count; left > 0;) {
    const int32_t n = std::min(left, 256 - bufferCount_);
    std::memcpy(buffer_ + bufferCount_, p, size_t(n));
    bufferCount_ += n;
    p += n;
    left -= n;
    if (bufferCount_ == 256) FlushBuffer();
  }
  return Count;
}

void TGIFWriter::FlushBuffer() {
  buffer_[0] = uint8_t(bufferCount_ - 1);
  const int32_t n = bufferCount_;
  bufferCount_ = 1;
  Stream->Write(buffer_, n);
}

void TGIFWriter::Close() {
  if (OutputDirty()) FlushBuffer();
}

void TGIFEncoder::Encode(TStream& Stream, int32_t BitsPerPixel, int32_t Width, int32_t Height, bool Interlace,
                         const uint8_t* Data, int32_t MaxColor) {
  stream_ = &Stream;
  width_ = Width;
  height_ = Height;
  interlace_ = Interlace;
  data_ = Data;
  maxColor_ = MaxColor;
  bitsPerPixel_ = uint8_t(BitsPerPixel <= 1 ? 2 : BitsPerPixel);
  initialBitsPerCode_ = bitsPerPixel_ + 1;
  WriteByteTo(Stream, bitsPerPixel_);
  bitsPerCode_ = initialBitsPerCode_;
  maxCode_ = (1 << bitsPerCode_) - 1;
  clearCode_ = 1 << bitsPerPixel_;
  eofCode_ = clearCode_ + 1;
  baseCode_ = clearCode_ + 2;
  outputBucket_ = 0;
  outputBits_ = 0;
  pixelsLeft_ = int64_t(Width) * Height;
  writer_ = std::make_unique<TGIFWriter>(Stream, OnWarning);
  if (data_ && Height > 0 && Width > 0) Compress();
  Output(eofCode_);
  writer_->Close();
  writer_.reset();
  WriteByteTo(Stream, 0);
}

void TGIFEncoder::Output(int32_t Code) {
  // Locals: the writer's byte stores could alias the members.
  uint32_t bucket =
      outputBits_ > 0 ? (uint32_t(Code) << outputBits_) | (outputBucket_ & ((1u << outputBits_) - 1)) : uint32_t(Code);
  int32_t bits = outputBits_ + bitsPerCode_;
  TGIFWriter& writer = *writer_;
  while (bits >= 8) {
    writer.Put(uint8_t(bucket));
    bucket >>= 8;
    bits -= 8;
  }
  if (Code == eofCode_)
    while (bits > 0) {
      writer.Put(uint8_t(bucket));
      bucket >>= 8;
      bits -= 8;
    }
  outputBucket_ = bucket;
  outputBits_ = bits;
}

void TLZWEncoder::Output(int32_t Code) {
  TGIFEncoder::Output(Code);
  if (freeEntry_ > maxCode_ || clearFlag_) {
    if (clearFlag_) {
      bitsPerCode_ = initialBitsPerCode_;
      maxCode_ = (1 << bitsPerCode_) - 1;
      clearFlag_ = false;
    } else {
      ++bitsPerCode_;
      maxCode_ = bitsPerCode_ == 12 ? 4096 : (1 << bitsPerCode_) - 1;
    }
  }
}

void TLZWEncoder::Clear() {
  clearFlag_ = true;
  TLZWEncoder::Output(clearCode_);
  hashTable_->Clear();
  freeEntry_ = clearCode_ + 2;
}

void TLZWEncoder::Compress() {
  hashTable_ = std::make_unique<THashTable>();
  TLZWEncoder::Clear();
  // Locals in the loop: the writer's byte stores could alias every member.
  const uint8_t* pixel = data_;
  const uint8_t* const end = data_ + pixelsLeft_;  // exactly Width x Height pixels, in buffer order
  const int32_t maxColor = maxColor_;
  int32_t prefix = *pixel++;
  if (prefix >= maxColor) RaiseGIFError(SGIFColorNotInTable);
  THashTable& table = *hashTable_;
  while (pixel < end) {
    const int32_t c = *pixel++;
    if (c >= maxColor) RaiseGIFError(SGIFColorNotInTable);
    const uint32_t key = (uint32_t(prefix) << 8) | uint32_t(c);
    int32_t slot;
    const int32_t code = table.Probe(key, slot);
    if (code >= 0) {
      prefix = code;
      continue;
    }
    TLZWEncoder::Output(prefix);
    prefix = c;
    if (freeEntry_ < 4095) {
      table.Store(slot, key, freeEntry_);
      ++freeEntry_;
    } else {
      TLZWEncoder::Clear();
    }
  }
  pixelsLeft_ = 0;
  TLZWEncoder::Output(prefix);
  hashTable_.reset();
}
