// Helpers of the GIF tests: files loaded from and saved to bytes, frames made from index
// buffers, and hand-built LZW code streams and files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ByteOrder.h"
#include "GIFExtensions.h"
#include "GIFImage.h"
#include "MemStream.h"
#include "VclStream.h"

namespace giftest {

using TBytes = std::vector<uint8_t>;

struct TWarnings {
  std::vector<std::string> Messages;
  void Attach(TGIFImage& Image) {
    Image.OnWarning = [this](const TAssignObject*, uint8_t, const std::string& M) { Messages.push_back(M); };
  }
};

inline void LoadGIF(const TBytes& File, TGIFImage& Image) {
  TMemStream mem;
  mem.Write(File.data(), int32_t(File.size()));
  mem.SetPosition(0);
  TSeekableVclStream s(mem);
  Image.LoadFromStream(s);
}

inline TBytes SaveGIF(TGIFImage& Image) {
  TMemStream mem;
  TSeekableVclStream s(mem);
  Image.SaveToStream(s);
  TBytes out(size_t(mem.GetSize()));
  mem.SetPosition(0);
  mem.Read(out.data(), int32_t(out.size()));
  return out;
}

// A grey ramp of Count entries.
inline std::vector<TGIFColor> Ramp(int32_t Count) {
  std::vector<TGIFColor> t;
  for (int32_t i = 0; i < Count; ++i) t.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
  return t;
}

// Appends a frame of W x H at (0, 0) with a local table of Colors entries and the pixels.
inline TGIFSubImage& AddFrame(TGIFImage& Image, int32_t W, int32_t H, int32_t Colors, const TBytes& Pixels) {
  auto frame = std::make_unique<TGIFSubImage>(Image);
  TGIFSubImage& f = *frame;
  Image.Add(std::move(frame));
  f.SetBounds(0, 0, W, H);
  if (Colors > 0) {
    const auto t = Ramp(Colors);
    f.ColorMap.ImportColorTable(t.data(), Colors);
  }
  if (!Pixels.empty()) std::copy(Pixels.begin(), Pixels.end(), f.Data());
  return f;
}

inline TBytes FramePixels(const TGIFSubImage& F) {
  return F.Data() ? TBytes(F.Data(), F.Data() + F.DataSize()) : TBytes{};
}

// Packs codes least significant bit first, at the widths a decoder reads them.
class TCodeWriter {
public:
  explicit TCodeWriter(int32_t CodeSize) : codeSize_(CodeSize), clear_(1 << CodeSize) { Reset(); }
  TCodeWriter& Code(int32_t C) {
    Put(C, width_);
    if (C == clear_) {
      Reset();
      afterClear_ = true;
    } else if (C == clear_ + 1) {
    } else if (afterClear_) {
      afterClear_ = false;
    } else if (next_ < 4096) {
      ++next_;
      if (next_ >= threshold_ && threshold_ < 4096) {
        threshold_ *= 2;
        ++width_;
      }
    }
    return *this;
  }
  // Code size byte, sub-blocks of up to 255 bytes, terminator (unless Terminate is false).
  TBytes ImageData(bool Terminate = true) const {
    TBytes out{uint8_t(codeSize_)};
    TBytes bytes = bytes_;
    if (bits_ > 0) bytes.push_back(uint8_t(bucket_));
    for (size_t at = 0; at < bytes.size(); at += 255) {
      const size_t n = std::min<size_t>(255, bytes.size() - at);
      out.push_back(uint8_t(n));
      out.insert(out.end(), bytes.begin() + long(at), bytes.begin() + long(at + n));
    }
    if (Terminate) out.push_back(0);
    return out;
  }

private:
  void Reset() {
    width_ = codeSize_ + 1;
    threshold_ = 2 * clear_;
    next_ = clear_ + 2;
  }
  void Put(int32_t C, int32_t W) {
    bucket_ |= uint32_t(C) << bits_;
    bits_ += W;
    while (bits_ >= 8) {
      bytes_.push_back(uint8_t(bucket_));
      bucket_ >>= 8;
      bits_ -= 8;
    }
  }
  int32_t codeSize_, clear_;
  int32_t width_ = 0, threshold_ = 0, next_ = 0;
  bool afterClear_ = false;
  uint32_t bucket_ = 0;
  int32_t bits_ = 0;
  TBytes bytes_;
};

inline void Append(TBytes& To, const TBytes& What) { To.insert(To.end(), What.begin(), What.end()); }

// "GIF89a", the screen descriptor and, when Colors > 0, a global table of that power of two.
inline TBytes Header(int32_t W, int32_t H, int32_t Colors = 4, const char* Version = "89a") {
  TBytes out{'G', 'I', 'F', uint8_t(Version[0]), uint8_t(Version[1]), uint8_t(Version[2]), 0, 0, 0, 0, 0, 0, 0};
  PutLE16(out.data() + 6, uint32_t(W));
  PutLE16(out.data() + 8, uint32_t(H));
  if (Colors > 0) {
    out[10] = uint8_t(0x80 | (BitsForColors(Colors) - 1));
    for (const TGIFColor& c : Ramp(1 << BitsForColors(Colors))) Append(out, {c.Red, c.Green, c.Blue});
  }
  return out;
}

// An image descriptor without a local table.
inline TBytes Descriptor(int32_t W, int32_t H, uint8_t Packed = 0, int32_t Left = 0, int32_t Top = 0) {
  TBytes d(10);
  d[0] = 0x2C;
  PutLE16(d.data() + 1, uint32_t(Left));
  PutLE16(d.data() + 3, uint32_t(Top));
  PutLE16(d.data() + 5, uint32_t(W));
  PutLE16(d.data() + 7, uint32_t(H));
  d[9] = Packed;
  return d;
}

}  // namespace giftest
