#include "GIFEncoder.h"

#include <algorithm>
#include <cstring>

#include "ResStrings.h"

void THashTable::Clear() { std::memset(table_, 0xFF, sizeof table_); }

void THashTable::Insert(uint32_t Key, int32_t Code) {
  // Doubling visits 4004 slots: a full cycle (possible with 2-bit codes) drops the entry,
  // which only costs compression, instead of probing for ever.
  int32_t slot = Hash(Key);
  for (int32_t probes = 0; (table_[slot] >> 12) != (Empty >> 12); ++probes) {
    if (probes == Size) return;
    slot = Next(slot);
  }
  table_[slot] = (Key << 12) | (uint32_t(Code) & 0xFFF);
}

int32_t THashTable::Lookup(uint32_t Key) const {
  int32_t slot = Hash(Key);
  for (int32_t probes = 0; probes < Size; ++probes) {
    const uint32_t entry = table_[slot];
    if ((entry >> 12) == (Empty >> 12)) return -1;
    if ((entry >> 12) == Key) return int32_t(entry & 0xFFF);
    slot = Next(slot);
  }
  return -1;
}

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
  if (outputBits_ > 0)
    outputBucket_ = (uint32_t(Code) << outputBits_) | (outputBucket_ & ((1u << outputBits_) - 1));
  else
    outputBucket_ = uint32_t(Code);
  outputBits_ += bitsPerCode_;
  while (outputBits_ >= 8) {
    writer_->Put(uint8_t(outputBucket_));
    outputBucket_ >>= 8;
    outputBits_ -= 8;
  }
  if (Code == eofCode_)
    while (outputBits_ > 0) {
      writer_->Put(uint8_t(outputBucket_));
      outputBucket_ >>= 8;
      outputBits_ -= 8;
    }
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
  pixel_ = data_;
  prefix_ = *pixel_++;
  if (prefix_ >= maxColor_) RaiseGIFError(SGIFColorNotInTable);
  THashTable& table = *hashTable_;
  while (NextPixel()) {
    const int32_t c = *pixel_++;
    if (c >= maxColor_) RaiseGIFError(SGIFColorNotInTable);
    const uint32_t key = (uint32_t(prefix_) << 8) | uint32_t(c);
    const int32_t code = table.Lookup(key);
    if (code >= 0) {
      prefix_ = code;
      continue;
    }
    TLZWEncoder::Output(prefix_);
    prefix_ = c;
    if (freeEntry_ < 4095) {
      table.Insert(key, freeEntry_);
      ++freeEntry_;
    } else {
      TLZWEncoder::Clear();
    }
  }
  TLZWEncoder::Output(prefix_);
  hashTable_.reset();
}
