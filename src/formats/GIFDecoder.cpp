// The LZW decoder of GIF frames: codes read least significant bit first from the data
// sub-blocks, strings unwound onto a bounded pixel stack, interlaced rows placed as they
// come, undecoded pixels left at the fill value.
#include <algorithm>
#include <cstring>

#include "GIFExtensions.h"
#include "GIFImage.h"
#include "ResStrings.h"

namespace {

constexpr int32_t TableSize = 4096;
// Every well-formed string is shorter than the table; a longer chain is a cycle.
constexpr int32_t StackSize = 8192;

class TLZWDecoder {
public:
  TLZWDecoder(TGIFSubImage& Frame, TStream& Stream, int32_t CodeSize)
      : frame_(Frame), stream_(Stream), codeSize_(CodeSize), clear_(1 << CodeSize), end_(clear_ + 1) {
    std::memset(prefix_, 0, sizeof prefix_);
    std::memset(suffix_, 0, sizeof suffix_);
    for (int32_t i = 0; i < clear_; ++i) suffix_[i] = uint16_t(i);
    width_ = codeSize_ + 1;
    threshold_ = 2 * clear_;
    nextFree_ = clear_ + 2;
  }

  // Count pixels into Out; false when the data ended first.
  bool Fill(uint8_t* Out, int32_t Count) {
    while (Count > 0) {
      if (sp_ == 0) {
        const int32_t v = NextString();
        if (v < 0) return false;
        *Out++ = uint8_t(v);
        --Count;
        continue;
      }
      const int32_t n = std::min(sp_, Count);
      for (int32_t i = 0; i < n; ++i) Out[i] = stack_[--sp_];
      Out += n;
      Count -= n;
    }
    return true;
  }

  // One more value, ignored: for a well-formed frame it reads the end code and the
  // terminating sub-block.
  void Finish() {
    if (sp_ > 0)
      --sp_;
    else
      NextString();
  }

private:
  void Push(int32_t Value) {
    if (sp_ >= StackSize) RaiseGIFError(SGIFCircularTable);
    stack_[sp_++] = uint8_t(Value);
  }

  // Entries below the next free code are the only ones ever written since the last reset.
  void ResetTable() {
    std::fill(prefix_ + clear_, prefix_ + nextFree_, uint16_t(0));
    std::fill(suffix_ + clear_, suffix_ + nextFree_, uint16_t(0));
    width_ = codeSize_ + 1;
    threshold_ = 2 * clear_;
    nextFree_ = clear_ + 2;
    sp_ = 0;
  }

  int32_t NextString() {
    if (ended_) return -2;
    int32_t code = NextCode();
    if (code < 0) return code;
    if (code == clear_) {
      ResetTable();
      do code = NextCode();
      while (code == clear_);
      first_ = old_ = code;  // answered as it stands, whatever it is
      return code;
    }
    if (code == end_) {
      if (!zeroBlock_) SkipSubBlocks();
      // The data ends here: later requests must not read the next block as sub-blocks.
      zeroBlock_ = done_ = ended_ = true;
      return -2;
    }
    const int32_t in = code;
    if (code >= nextFree_) {
      if (old_ < 0) return -2;
      Push(first_);
      code = old_;
    }
    while (code >= clear_) {
      Push(suffix_[code]);
      if (prefix_[code] == code) RaiseGIFError(SGIFCircularTable);
      code = prefix_[code];
    }
    first_ = suffix_[code];
    Push(first_);
    if (nextFree_ < TableSize) {
      prefix_[nextFree_] = uint16_t(old_ < 0 ? 0 : old_);
      suffix_[nextFree_] = uint16_t(first_);
      ++nextFree_;
      if (nextFree_ >= threshold_ && threshold_ < TableSize) {
        threshold_ *= 2;
        ++width_;
      }
    }
    old_ = in;
    return stack_[--sp_];
  }

  void SkipSubBlocks() {
    uint8_t length;
    while (ReadByte(stream_, length) && length != 0) stream_.Seek(length, soFromCurrent);
  }

  int32_t NextCode() {
    if (fresh_) {
      fresh_ = false;
      return clear_;  // decoding always starts with a table reset
    }
    while (bitPos_ + width_ >= validBits_) {
      if (done_) {
        if (bitPos_ + width_ == validBits_) break;  // the last code fills the data exactly
        if (bitPos_ >= validBits_) frame_.Warning(1, LoadResString(SGIFBitBufferUnderrun));
        return -1;
      }
      buffer_[0] = buffer_[validBytes_ - 2];
      buffer_[1] = buffer_[validBytes_ - 1];
      uint8_t length;
      if (!ReadByte(stream_, length)) return -1;
      int32_t got = 0;
      if (length == 0) {
        zeroBlock_ = done_ = true;
      } else {
        got = std::max(stream_.Read(buffer_ + 2, length), 0);  // only the bytes that came
        if (got < length) frame_.Warning(1, LoadResString(SGIFPrematureEnd));
      }
      validBytes_ = 2 + got;
      bitPos_ = bitPos_ - validBits_ + 16;
      validBits_ = validBytes_ * 8;
    }
    const uint8_t* p = buffer_ + (bitPos_ >> 3);
    const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    const int32_t code = int32_t((bits >> (bitPos_ & 7)) & ((1u << width_) - 1));
    bitPos_ += width_;
    return code;
  }

  TGIFSubImage& frame_;
  TStream& stream_;
  const int32_t codeSize_, clear_, end_;
  int32_t width_, threshold_, nextFree_;
  int32_t first_ = 0, old_ = 0;
  int32_t sp_ = 0;
  int32_t bitPos_ = 0, validBits_ = 0, validBytes_ = 2;
  bool fresh_ = true, done_ = false, zeroBlock_ = false, ended_ = false;
  uint16_t prefix_[TableSize];
  uint16_t suffix_[TableSize];
  uint8_t stack_[StackSize];
  uint8_t buffer_[2 + 255 + 3] = {};  // two kept bytes, one sub-block, slack for the 3-byte load
};

}  // namespace

void TGIFSubImage::Decompress(TStream& Stream) {
  NewImage();
  const uint8_t fill = Transparent && GraphicControlExtension ? GraphicControlExtension->TransparentColorIndex : 0;
  if (!data_.empty()) std::memset(data_.data(), fill, data_.size());
  uint8_t codeSize;
  if (!ReadByte(Stream, codeSize)) return;
  if (codeSize > GIFMaxCodeSize) RaiseGIFError(SGIFBadCodeSize);
  auto decoder = std::make_unique<TLZWDecoder>(*this, Stream, codeSize);
  const int32_t w = Width(), h = Height();
  uint8_t* pixels = Data();
  if (pixels) {
    if (!Interlaced()) {
      decoder->Fill(pixels, w * h);
    } else {
      int32_t row = 0, step = 8, pass = 0;
      for (int32_t i = 0; i < h; ++i) {
        if (!decoder->Fill(pixels + int64_t(row) * w, w)) break;
        row += step;
        while (row >= h && i + 1 < h) {
          if (pass > 0) step /= 2;
          ++pass;
          row = step / 2;
        }
      }
    }
  }
  decoder->Finish();
}
