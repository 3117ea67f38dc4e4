// Colour reduction for GIF frames: the nearest-colour lookups, the error-diffusion ditherers
// (serpentine rows), the octree quantiser and ReduceColors, which turns a true-colour bitmap
// into an 8-bit palette bitmap. The bitmaps here are TGIFBitmap, the codec's own portable
// stand-in for a platform bitmap (1, 4, 8 or 24 bits, rows top-down, 32-bit aligned).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "GIFImage.h"

enum : uint8_t { rmQuantize = 7, rmPalette = 9 };
enum : uint8_t { dmNearest = 0, dmFloydSteinberg = 1, dmBurkes = 6 };

// ((Pixels * Bits + Alignment - 1) and not (Alignment - 1)) shr 3, in 64 bits.
int64_t BytesPerRow(int64_t Pixels, int32_t Bits, int32_t Alignment);

// Entry Index of the palette; black past its end (as a table padded to 256 entries shows).
inline TGIFColor PaletteColor(const TGIFPalette& Palette, int32_t Index) {
  return size_t(Index) < Palette.size() ? Palette[size_t(Index)] : TGIFColor{0, 0, 0};
}

struct TGIFBitmap {
  int32_t Width = 0, Height = 0;
  int32_t BitsPerPixel = 0;  // 1, 4, 8 or 24; 0 for an empty bitmap
  TGIFPalette Palette;       // 1 to 8 bits: the colour table
  std::vector<uint8_t> Pixels;

  // A zero-filled bitmap; a size whose pixels do not fit in memory raises EOutOfMemory.
  void Allocate(int32_t AWidth, int32_t AHeight, int32_t Bits);
  bool Empty() const { return Width <= 0 || Height <= 0 || Pixels.empty(); }
  int32_t RowBytes() const { return int32_t(BytesPerRow(Width, BitsPerPixel, 32)); }
  uint8_t* Row(int32_t Y) { return Pixels.data() + size_t(Y) * size_t(RowBytes()); }
  const uint8_t* Row(int32_t Y) const { return Pixels.data() + size_t(Y) * size_t(RowBytes()); }
  // The palette index at (X, Y) of a 1-, 4- or 8-bit bitmap.
  uint8_t Index(int32_t X, int32_t Y) const;
  // Makes it 24 bits (blue, green, red); indexes past the palette give black.
  void ConvertTo24();
};

class TColorLookup {
public:
  virtual ~TColorLookup() = default;
  // The nearest entry's index; Red, Green and Blue become its colour.
  virtual uint8_t NearestIndex(uint8_t& Red, uint8_t& Green, uint8_t& Blue) = 0;
  int32_t Colors = 0;
};

// Nearest by the sum of the channel distances (ties: the lowest index), cached per 15-bit
// key: every colour of a key takes the answer of the first colour of that key asked.
class TFastColorLookup final : public TColorLookup {
public:
  explicit TFastColorLookup(const TGIFPalette& Palette);
  uint8_t NearestIndex(uint8_t& Red, uint8_t& Green, uint8_t& Blue) override;

  static int32_t Key(uint8_t Red, uint8_t Green, uint8_t Blue) {
    return (Red >> 3) | ((Green & 0xF8) << 2) | ((Blue & 0xF8) << 7);
  }
  std::array<TGIFColor, 256> Entries{};

private:
  int32_t Search(int32_t Red, int32_t Green, int32_t Blue) const;
  std::vector<uint16_t> cache_;
  std::array<int32_t, 256> red_{}, green_{}, blue_{};
};

// The 216-colour web cube: (c + 3) div 51 per channel.
class TNetscapeColorLookup final : public TColorLookup {
public:
  TNetscapeColorLookup() { Colors = 216; }
  uint8_t NearestIndex(uint8_t& Red, uint8_t& Green, uint8_t& Blue) override;
};

// Scans rows alternately left to right and right to left, starting left to right. The base
// maps without diffusing any error.
class TDitherEngine {
public:
  TDitherEngine(int32_t AWidth, TColorLookup& ALookup)
      : Lookup(&ALookup), Width(AWidth), fast_(dynamic_cast<TFastColorLookup*>(&ALookup)) {}
  virtual ~TDitherEngine() = default;
  virtual uint8_t MapPixel(uint8_t& Red, uint8_t& Green, uint8_t& Blue);
  virtual void EndRow();
  // Passes over a pixel without mapping it; error rows stay where they are.
  void StepColumn() { Column += Direction; }

  int32_t Direction = 1;
  int32_t Column = 0;
  TColorLookup* Lookup;  // not owned
  int32_t Width;

private:
  TFastColorLookup* fast_;  // Lookup, called directly on the hot path
};

// Error cells of Width + 2 per channel: a pixel at column x reads cell x going right and
// cell x + 2 going left; 7/16 go on to the next pixel, 3/16, 5/16 and 1/16 to the row below.
class TFloydSteinbergDitherer final : public TDitherEngine {
public:
  TFloydSteinbergDitherer(int32_t AWidth, TColorLookup& ALookup);
  uint8_t MapPixel(uint8_t& Red, uint8_t& Green, uint8_t& Blue) override;
  void EndRow() override;

  std::array<std::vector<int32_t>, 3> Errors;  // red, green, blue
  int32_t Cell = 0;                             // the pointers' common cell
  std::array<int32_t, 3> C{}, E1{}, E2{};
};

// Current and next error rows of Width + 4 per channel; column x uses cell x + 2.
class TBurkesDitherer final : public TDitherEngine {
public:
  TBurkesDitherer(int32_t AWidth, TColorLookup& ALookup);
  uint8_t MapPixel(uint8_t& Red, uint8_t& Green, uint8_t& Blue) override;
  void EndRow() override;

  std::array<std::vector<int32_t>, 3> Current, Next;
  int32_t Cell = 2;
  int32_t D2 = 2;
};

inline uint8_t TFastColorLookup::NearestIndex(uint8_t& Red, uint8_t& Green, uint8_t& Blue) {
  uint16_t& slot = cache_[size_t(Key(Red, Green, Blue))];
  if (slot == 0xFFFF) slot = uint16_t(Search(Red, Green, Blue));
  const TGIFColor& e = Entries[slot];
  Red = e.Red;
  Green = e.Green;
  Blue = e.Blue;
  return uint8_t(slot);
}

inline uint8_t TDitherEngine::MapPixel(uint8_t& Red, uint8_t& Green, uint8_t& Blue) {
  const uint8_t index = fast_ ? fast_->NearestIndex(Red, Green, Blue) : Lookup->NearestIndex(Red, Green, Blue);
  StepColumn();
  return index;
}

// The ditherer of a dither method: 1 Floyd-Steinberg, 6 Burkes, others none.
std::unique_ptr<TDitherEngine> MakeDitherer(uint8_t Dither, int32_t Width, TColorLookup& Lookup);

// The octree of colours. Sums are 64-bit: a large image of one bright colour cannot wrap.
class TColorQuantizer {
public:
  TColorQuantizer(int32_t AMaxColors, int32_t AColorBits);
  ~TColorQuantizer();
  TColorQuantizer(const TColorQuantizer&) = delete;
  TColorQuantizer& operator=(const TColorQuantizer&) = delete;

  // Every pixel of a 24-bit bitmap, top row first, merging after each past MaxColors.
  void AddImage(const TGIFBitmap& Bitmap);
  void AddColor(uint8_t Red, uint8_t Green, uint8_t Blue);
  // One colour per leaf in depth-first order (children 0 to 7).
  TGIFPalette ReadPalette() const;
  int32_t LeafCount = 0;

private:
  struct TNode;
  void MergeDeepestNode();
  TNode* tree_ = nullptr;
  std::array<TNode*, 9> reducible_{};
  int32_t maxColors_, colorBits_;
};

// Exactly MaxColors entries: the leaves' colours, then black.
TGIFPalette BuildOctreePalette(const TGIFBitmap& Bitmap, int32_t MaxColors, int32_t ColorBits);
// Entry r * 36 + g * 6 + b = (51 r, 51 g, 51 b).
TGIFPalette MakeWebPalette();

// An 8-bit bitmap of Bitmap's size whose colour table is the reduction palette: method 9 a
// copy of CustomPalette, any other an octree palette of 2^ReductionBits colours. Bitmap is
// made 24 bits first. An empty bitmap raises "Invalid image dimensions", an empty palette
// "Empty color palette".
TGIFBitmap ReduceColors(TGIFBitmap& Bitmap, uint8_t Reduction, uint8_t Dither, int32_t ReductionBits,
                        const TGIFPalette* CustomPalette);
