#include "GIFBitmaps.h"

#include <algorithm>
#include <cstring>

#include "GIFExtensions.h"
#include "ResStrings.h"

TGIFPalette PaletteFromBGR(const uint8_t* Palette, int32_t Count) {
  TGIFPalette p(size_t(std::clamp(Count, 0, 256)));
  for (size_t i = 0; i < p.size(); ++i) p[i] = {Palette[3 * i + 2], Palette[3 * i + 1], Palette[3 * i]};
  return p;
}

TGIFBitmap ToGIFBitmap(const TLinearBitmap& Source) {
  TGIFBitmap out;
  if (!Source.Allocated() || Source.Width() <= 0 || Source.Height() <= 0) return out;
  TLinearBitmap grey;
  const TLinearBitmap* src = &Source;
  if (Source.PixelFormat() == pf16bit) {
    grey = Source;
    grey.ChangePixelFormat(pf8bit);
    src = &grey;
  }
  const bool indexed = src->PixelFormat() == pf8bit;
  out.Allocate(src->Width(), src->Height(), indexed ? 8 : 24);
  if (indexed) out.Palette = PaletteFromBGR(src->Palette(), 256);
  const int32_t ps = src->PixelSize();
  for (int32_t y = 0; y < src->Height(); ++y) {
    const uint8_t* in = src->ScanLine(y);
    uint8_t* o = out.Row(y);
    if (indexed || ps == 3) {
      std::memcpy(o, in, size_t(src->Width()) * ps);
    } else {
      for (int32_t x = 0; x < src->Width(); ++x, in += ps, o += 3) std::memcpy(o, in, 3);
    }
  }
  return out;
}

TLinearBitmap FromGIFBitmap(const TGIFBitmap& Source) {
  TLinearBitmap out;
  if (Source.Empty()) return out;
  const bool indexed = Source.BitsPerPixel <= 8;
  out.Allocate(Source.Width, Source.Height, indexed ? pf8bit : pf24bit);
  if (indexed) {
    uint8_t* pal = out.Palette();
    std::memset(pal, 0, PaletteSize);
    for (size_t i = 0; i < std::min<size_t>(Source.Palette.size(), 256); ++i) {
      pal[3 * i] = Source.Palette[i].Blue;
      pal[3 * i + 1] = Source.Palette[i].Green;
      pal[3 * i + 2] = Source.Palette[i].Red;
    }
  }
  for (int32_t y = 0; y < Source.Height; ++y) {
    uint8_t* o = out.ScanLine(y);
    if (!indexed) {
      std::memcpy(o, Source.Row(y), size_t(Source.Width) * 3);
    } else if (Source.BitsPerPixel == 8) {
      std::memcpy(o, Source.Row(y), size_t(Source.Width));
    } else {
      for (int32_t x = 0; x < Source.Width; ++x) o[x] = Source.Index(x, y);
    }
  }
  return out;
}

// --- bitmap to frame --------------------------------------------------------------------

void AssignFrameBitmap(TGIFSubImage& Frame, TGIFBitmap Bitmap) {
  Frame.Clear();
  if (Bitmap.Empty()) return;
  Frame.SetBounds(Frame.Left(), Frame.Top(), Bitmap.Width, Bitmap.Height);
  if (Bitmap.BitsPerPixel != 1 && Bitmap.BitsPerPixel != 4 && Bitmap.BitsPerPixel != 8) {
    TGIFImage& image = *Frame.Image;
    Bitmap = ReduceColors(Bitmap, image.ColorReduction, image.DitherMode, image.ReductionBits, nullptr);
  }
  Frame.NewImage();
  Frame.ColorMap.ImportPalette(Bitmap.Palette);
  uint8_t* pixels = Frame.Data();
  for (int32_t y = 0; y < Bitmap.Height; ++y) {
    uint8_t* out = pixels + size_t(y) * size_t(Bitmap.Width);
    if (Bitmap.BitsPerPixel == 8) {
      std::memcpy(out, Bitmap.Row(y), size_t(Bitmap.Width));
    } else {
      for (int32_t x = 0; x < Bitmap.Width; ++x) out[x] = Bitmap.Index(x, y);
    }
  }
}

int32_t AddBitmap(TGIFImage& Image, TGIFBitmap Bitmap) {
  auto frame = std::make_unique<TGIFSubImage>(Image);
  AssignFrameBitmap(*frame, std::move(Bitmap));
  return Image.Add(std::move(frame));
}

// --- frame to bitmap --------------------------------------------------------------------

// The frame's size and palette; pixels only when the frame has them.
static TGIFBitmap FrameShell(TGIFSubImage& Frame, TGIFPaletteRef Palette) {
  TGIFBitmap out;
  if (Palette) out.Palette = *Palette;
  if (Frame.Empty()) {
    out.Width = Frame.Width();
    out.Height = Frame.Height();
    out.BitsPerPixel = 8;
    return out;
  }
  TGIFPalette palette = std::move(out.Palette);
  out.Allocate(Frame.Width(), Frame.Height(), 8);
  out.Palette = std::move(palette);
  return out;
}

TGIFBitmap CreateBitmap(TGIFSubImage& Frame) {
  TGIFBitmap out = FrameShell(Frame, Frame.GetPalette());
  if (Frame.Empty()) return out;
  const uint8_t* pixels = Frame.Data();
  for (int32_t y = 0; y < out.Height; ++y)
    std::memcpy(out.Row(y), pixels + size_t(y) * size_t(out.Width), size_t(out.Width));
  return out;
}

TGIFBitmap CreateDitheredBitmap(TGIFSubImage& Frame) {
  TGIFBitmap out = FrameShell(Frame, GIFWebPalette());
  if (Frame.Empty()) return out;
  const TGIFColorMap& map = Frame.ActiveColorMap();
  const int32_t count = map.Count();
  const TGIFColor* colors = map.Data();
  const TGIFGraphicControlExtension* gce = Frame.GraphicControlExtension;
  const bool transparent = gce && gce->Transparent();
  const int32_t transparentIndex = transparent ? gce->TransparentColorIndex : -1;
  uint8_t fill = 0;
  if (transparent) {
    const TGIFColor t = transparentIndex < count ? colors[transparentIndex] : TGIFColor{0, 0, 0};
    fill = uint8_t((36 * t.Red + 25) / 51 + (6 * t.Green + 25) / 51 + t.Blue / 51 + 1);
  }
  TNetscapeColorLookup lookup;
  TFloydSteinbergDitherer ditherer(out.Width, lookup);
  const uint8_t* pixels = Frame.Data();
  for (int32_t y = 0; y < out.Height; ++y) {
    const uint8_t* in = pixels + size_t(y) * size_t(out.Width);
    uint8_t* row = out.Row(y);
    if (transparent) std::memset(row, fill, size_t(out.Width));
    while (ditherer.Column >= 0 && ditherer.Column < out.Width) {
      const int32_t x = ditherer.Column;
      if (in[x] == transparentIndex) {
        ditherer.StepColumn();
        continue;
      }
      const TGIFColor c = in[x] < count ? colors[in[x]] : TGIFColor{0, 0, 0};
      uint8_t r = c.Red, g = c.Green, b = c.Blue;
      row[x] = ditherer.MapPixel(r, g, b);
    }
    ditherer.EndRow();
  }
  return out;
}

TGIFBitmap FrameBitmap(TGIFSubImage& Frame) {
  return Frame.Image->DoDither() ? CreateDitheredBitmap(Frame) : CreateBitmap(Frame);
}

// --- image to bitmap --------------------------------------------------------------------

TLinearBitmap ComposeImage(TGIFImage& Image) {
  if (Image.Empty()) return {};
  TGIFSubImage& first = *Image.Images.Images(0);
  if (!first.Empty() && first.Left() == 0 && first.Top() == 0 && first.Width() == Image.Width() &&
      first.Height() == Image.Height())
    return FromGIFBitmap(FrameBitmap(first));
  const int32_t w = Image.Width(), h = Image.Height();
  if (w <= 0 || h <= 0) RaiseGIFError(SGIFInvalidDimensions);
  TLinearBitmap screen(w, h, pf24bit);
  screen.Fill(0xFF);
  if (first.Empty()) return screen;
  const TGIFBitmap frame = FrameBitmap(first);
  const TGIFPalette& pal = frame.Palette;
  const int32_t x0 = std::max(0, first.Left()), x1 = std::min(w, first.Left() + frame.Width);
  const int32_t y0 = std::max(0, first.Top()), y1 = std::min(h, first.Top() + frame.Height);
  for (int32_t y = y0; y < y1; ++y) {
    const uint8_t* in = frame.Row(y - first.Top());
    uint8_t* out = screen.PixelAddress(x0, y);
    for (int32_t x = x0; x < x1; ++x, out += 3) {
      const TGIFColor c = PaletteColor(pal, in[x - first.Left()]);
      out[0] = c.Blue;
      out[1] = c.Green;
      out[2] = c.Red;
    }
  }
  return screen;
}
