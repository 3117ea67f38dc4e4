#include "GIFReduce.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "ResStrings.h"

int64_t BytesPerRow(int64_t Pixels, int32_t Bits, int32_t Alignment) {
  return ((Pixels * Bits + Alignment - 1) & ~int64_t(Alignment - 1)) >> 3;
}

// --- bitmap -----------------------------------------------------------------------------

void TGIFBitmap::Allocate(int32_t AWidth, int32_t AHeight, int32_t Bits) {
  if (AWidth <= 0 || AHeight <= 0) RaiseGIFError(SGIFInvalidDimensions);
  const int64_t bytes = BytesPerRow(AWidth, Bits, 32) * AHeight;
  if (bytes > INT32_MAX) throw EOutOfMemory(LoadResString(SOutOfMemory));
  try {
    Pixels.assign(size_t(bytes), 0);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(LoadResString(SOutOfMemory));
  }
  Width = AWidth;
  Height = AHeight;
  BitsPerPixel = Bits;
}

uint8_t TGIFBitmap::Index(int32_t X, int32_t Y) const {
  const uint8_t* row = Row(Y);
  switch (BitsPerPixel) {
    case 1: return (row[X >> 3] >> (7 - (X & 7))) & 1;
    case 4: return (X & 1) ? row[X >> 1] & 0x0F : row[X >> 1] >> 4;
    default: return row[X];
  }
}

void TGIFBitmap::ConvertTo24() {
  if (BitsPerPixel == 24 || Empty()) return;
  TGIFBitmap out;
  out.Allocate(Width, Height, 24);
  for (int32_t y = 0; y < Height; ++y) {
    uint8_t* p = out.Row(y);
    for (int32_t x = 0; x < Width; ++x, p += 3) {
      const TGIFColor c = PaletteColor(Palette, Index(x, y));
      p[0] = c.Blue;
      p[1] = c.Green;
      p[2] = c.Red;
    }
  }
  *this = std::move(out);
}

// --- lookups ----------------------------------------------------------------------------

TFastColorLookup::TFastColorLookup(const TGIFPalette& Palette) : cache_(32768, 0xFFFF) {
  Colors = int32_t(std::min<size_t>(Palette.size(), 256));
  std::copy_n(Palette.begin(), Colors, Entries.begin());
  for (int32_t i = 0; i < Colors; ++i) {
    red_[i] = Entries[i].Red;
    green_[i] = Entries[i].Green;
    blue_[i] = Entries[i].Blue;
  }
  for (int32_t i = 0; i < Colors; ++i) {
    uint16_t& slot = cache_[Key(Entries[i].Red, Entries[i].Green, Entries[i].Blue)];
    if (slot == 0xFFFF) slot = uint16_t(i);
  }
}

int32_t TFastColorLookup::Search(int32_t Red, int32_t Green, int32_t Blue) const {
  // Distances first, in a loop the compiler vectorises; then the first least one.
  int32_t d[256];
  for (int32_t i = 0; i < Colors; ++i)
    d[i] = std::abs(red_[i] - Red) + std::abs(green_[i] - Green) + std::abs(blue_[i] - Blue);
  int32_t best = 0x30000, index = 0;
  for (int32_t i = 0; i < Colors; ++i)
    if (d[i] < best) {
      best = d[i];
      index = i;
    }
  return index;
}

uint8_t TNetscapeColorLookup::NearestIndex(uint8_t& Red, uint8_t& Green, uint8_t& Blue) {
  const int32_t r = (Red + 3) / 51, g = (Green + 3) / 51, b = (Blue + 3) / 51;
  Red = uint8_t(51 * r);
  Green = uint8_t(51 * g);
  Blue = uint8_t(51 * b);
  return uint8_t(b + 6 * g + 36 * r);
}

TGIFPalette MakeWebPalette() {
  TGIFPalette p;
  p.reserve(216);
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p.push_back({uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b)});
  return p;
}

// --- ditherers --------------------------------------------------------------------------

void TDitherEngine::EndRow() {
  Direction = -Direction;
  Column = Direction > 0 ? 0 : Width - 1;
}

static uint8_t ClampByte(int32_t V) { return uint8_t(std::clamp(V, 0, 255)); }

TFloydSteinbergDitherer::TFloydSteinbergDitherer(int32_t AWidth, TColorLookup& ALookup)
    : TDitherEngine(AWidth, ALookup) {
  for (auto& row : Errors) row.assign(size_t(AWidth) + 2, 0);
}

// One channel's share of a pixel: the value after the pending error, ...
static inline uint8_t FSAdjust(uint8_t P, int32_t Cell, int32_t Carry) { return ClampByte(P + (Cell + Carry + 8) / 16); }

// ... and the error it leaves for the cells, pending values and carry.
// ... and the error it leaves for the cells, pending values and carry.
static inline void FSSpread(int32_t E, int32_t& Cell, int32_t& C, int32_t& E1, int32_t& E2) {
  if (E != 0) {
    Cell = E2 + 3 * E;
    E2 = E1 + 5 * E;
    E1 = E;
    C = 7 * E;
  } else {
    C = 0;
  }
}

uint8_t TFloydSteinbergDitherer::MapPixel(uint8_t& Red, uint8_t& Green, uint8_t& Blue) {
  int32_t& cr = Errors[0][size_t(Cell)];
  int32_t& cg = Errors[1][size_t(Cell)];
  int32_t& cb = Errors[2][size_t(Cell)];
  const uint8_t vr = FSAdjust(Red, cr, C[0]), vg = FSAdjust(Green, cg, C[1]), vb = FSAdjust(Blue, cb, C[2]);
  Red = vr, Green = vg, Blue = vb;
  const uint8_t index = TDitherEngine::MapPixel(Red, Green, Blue);
  FSSpread(int32_t(vr) - Red, cr, C[0], E1[0], E2[0]);
  FSSpread(int32_t(vg) - Green, cg, C[1], E1[1], E2[1]);
  FSSpread(int32_t(vb) - Blue, cb, C[2], E1[2], E2[2]);
  Cell += Direction;
  return index;
}

void TFloydSteinbergDitherer::EndRow() {
  for (int c = 0; c < 3; ++c) {
    Errors[c][Cell] = E2[c];
    C[c] = E1[c] = E2[c] = 0;
  }
  TDitherEngine::EndRow();
  Cell = Direction > 0 ? 0 : Width + 1;
}

TBurkesDitherer::TBurkesDitherer(int32_t AWidth, TColorLookup& ALookup) : TDitherEngine(AWidth, ALookup) {
  for (auto& row : Current) row.assign(size_t(AWidth) + 4, 0);
  for (auto& row : Next) row.assign(size_t(AWidth) + 4, 0);
}

uint8_t TBurkesDitherer::MapPixel(uint8_t& Red, uint8_t& Green, uint8_t& Blue) {
  uint8_t* channel[3] = {&Red, &Green, &Blue};
  uint8_t v[3];
  for (int c = 0; c < 3; ++c) v[c] = ClampByte(*channel[c] + (Current[c][Cell] + 16) / 32);
  uint8_t q[3] = {v[0], v[1], v[2]};
  const uint8_t index = TDitherEngine::MapPixel(q[0], q[1], q[2]);
  const int32_t d = Direction;
  for (int c = 0; c < 3; ++c) {
    const int32_t e = int32_t(v[c]) - q[c];
    if (e != 0) {
      int32_t* next = Next[c].data() + Cell;
      int32_t* cur = Current[c].data() + Cell;
      next[D2] += 2 * e;
      next[-D2] += 2 * e;
      cur[D2] += 4 * e;
      next[-d] += 4 * e;
      next[d] += 4 * e;
      cur[d] += 8 * e;
      next[0] += 8 * e;
    }
    *channel[c] = q[c];
  }
  Cell += Direction;
  return index;
}

void TBurkesDitherer::EndRow() {
  for (int c = 0; c < 3; ++c) {
    std::fill(Current[c].begin(), Current[c].end(), 0);
    std::swap(Current[c], Next[c]);
  }
  TDitherEngine::EndRow();
  D2 = 2 * Direction;
  Cell = Direction > 0 ? 2 : Width + 1;
}

std::unique_ptr<TDitherEngine> MakeDitherer(uint8_t Dither, int32_t Width, TColorLookup& Lookup) {
  switch (Dither) {
    case dmFloydSteinberg: return std::make_unique<TFloydSteinbergDitherer>(Width, Lookup);
    case dmBurkes: return std::make_unique<TBurkesDitherer>(Width, Lookup);
    default: return std::make_unique<TDitherEngine>(Width, Lookup);
  }
}

// --- octree -----------------------------------------------------------------------------

struct TColorQuantizer::TNode {
  bool IsLeaf = false;
  int64_t PixelCount = 0, RedSum = 0, GreenSum = 0, BlueSum = 0;
  TNode* Next = nullptr;
  std::array<std::unique_ptr<TNode>, 8> Children;
};

TColorQuantizer::TColorQuantizer(int32_t AMaxColors, int32_t AColorBits)
    : maxColors_(AMaxColors), colorBits_(std::clamp(AColorBits, 1, 8)) {}

TColorQuantizer::~TColorQuantizer() { delete tree_; }

void TColorQuantizer::AddColor(uint8_t Red, uint8_t Green, uint8_t Blue) {
  TNode** slot = &tree_;
  std::unique_ptr<TNode>* child = nullptr;
  for (int32_t level = 0;; ++level) {
    TNode* node = child ? child->get() : *slot;
    if (!node) {
      node = new TNode;
      if (child)
        child->reset(node);
      else
        *slot = node;
      node->IsLeaf = level == colorBits_;
      if (node->IsLeaf) {
        ++LeafCount;
      } else {
        node->Next = reducible_[level];
        reducible_[level] = node;
      }
    }
    if (node->IsLeaf) {
      ++node->PixelCount;
      node->RedSum += Red;
      node->GreenSum += Green;
      node->BlueSum += Blue;
      break;
    }
    const int32_t shift = 7 - level;
    const int32_t i = (((Red >> shift) & 1) << 2) | (((Green >> shift) & 1) << 1) | ((Blue >> shift) & 1);
    child = &node->Children[i];
  }
  while (LeafCount > maxColors_) MergeDeepestNode();
}

void TColorQuantizer::MergeDeepestNode() {
  int32_t level = colorBits_ - 1;
  while (level > 0 && !reducible_[level]) --level;
  TNode* node = reducible_[level];
  if (!node) return;
  reducible_[level] = node->Next;
  int32_t children = 0;
  for (auto& c : node->Children) {
    if (!c) continue;
    node->PixelCount += c->PixelCount;
    node->RedSum += c->RedSum;
    node->GreenSum += c->GreenSum;
    node->BlueSum += c->BlueSum;
    c.reset();
    ++children;
  }
  node->IsLeaf = true;
  LeafCount -= children - 1;
}

void TColorQuantizer::AddImage(const TGIFBitmap& Bitmap) {
  for (int32_t y = 0; y < Bitmap.Height; ++y) {
    const uint8_t* p = Bitmap.Row(y);
    for (int32_t x = 0; x < Bitmap.Width; ++x, p += 3) AddColor(p[2], p[1], p[0]);
  }
}

TGIFPalette TColorQuantizer::ReadPalette() const {
  TGIFPalette out;
  // Depth first without recursion: the tree is at most 9 levels deep.
  std::vector<const TNode*> stack;
  if (tree_) stack.push_back(tree_);
  while (!stack.empty()) {
    const TNode* n = stack.back();
    stack.pop_back();
    if (n->IsLeaf) {
      if (n->PixelCount == 0)
        out.push_back({0, 0, 0});
      else
        out.push_back({uint8_t(n->RedSum / n->PixelCount), uint8_t(n->GreenSum / n->PixelCount),
                       uint8_t(n->BlueSum / n->PixelCount)});
      continue;
    }
    for (int i = 7; i >= 0; --i)
      if (n->Children[i]) stack.push_back(n->Children[i].get());
  }
  return out;
}

TGIFPalette BuildOctreePalette(const TGIFBitmap& Bitmap, int32_t MaxColors, int32_t ColorBits) {
  TColorQuantizer q(MaxColors, ColorBits);
  q.AddImage(Bitmap);
  TGIFPalette p = q.ReadPalette();
  p.resize(size_t(MaxColors), TGIFColor{0, 0, 0});
  return p;
}

// --- reduction --------------------------------------------------------------------------

template <typename TDither>
static void MapRows(TGIFBitmap& Source, TGIFBitmap& Result, TDither& Ditherer) {
  for (int32_t y = 0; y < Source.Height; ++y) {
    const uint8_t* in = Source.Row(y);
    uint8_t* out = Result.Row(y);
    while (Ditherer.Column >= 0 && Ditherer.Column < Source.Width) {
      const int32_t x = Ditherer.Column;
      const uint8_t* p = in + 3 * x;
      uint8_t r = p[2], g = p[1], b = p[0];
      out[x] = Ditherer.TDither::MapPixel(r, g, b);
    }
    Ditherer.TDither::EndRow();
  }
}

TGIFBitmap ReduceColors(TGIFBitmap& Bitmap, uint8_t Reduction, uint8_t Dither, int32_t ReductionBits,
                        const TGIFPalette* CustomPalette) {
  if (Bitmap.Empty()) RaiseGIFError(SGIFInvalidDimensions);
  Bitmap.ConvertTo24();
  TGIFPalette palette;
  if (Reduction == rmPalette) {
    if (CustomPalette) palette.assign(CustomPalette->begin(), CustomPalette->begin() + std::min<size_t>(CustomPalette->size(), 256));
  } else {
    palette = BuildOctreePalette(Bitmap, 1 << std::clamp(ReductionBits, 1, 8), 8);
  }
  if (palette.empty()) RaiseGIFError(SGIFEmptyPalette);
  TGIFBitmap result;
  result.Allocate(Bitmap.Width, Bitmap.Height, 8);
  result.Palette = palette;
  TFastColorLookup lookup(palette);
  switch (Dither) {
    case dmFloydSteinberg: {
      TFloydSteinbergDitherer d(Bitmap.Width, lookup);
      MapRows(Bitmap, result, d);
      break;
    }
    case dmBurkes: {
      TBurkesDitherer d(Bitmap.Width, lookup);
      MapRows(Bitmap, result, d);
      break;
    }
    default: {
      TDitherEngine d(Bitmap.Width, lookup);
      MapRows(Bitmap, result, d);
    }
  }
  return result;
}
