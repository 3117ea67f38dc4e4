// giflib as an independent oracle for the GIF tests and benchmarks (host tree only).
#pragma once
#if GLIM_HAVE_GIF
#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace libgif_oracle {

using TBytes = std::vector<uint8_t>;

struct TColor {
  uint8_t R, G, B;
  bool operator==(const TColor&) const = default;
};

struct TFrame {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Interlace = false;
  std::vector<TColor> LocalMap;  // empty without a local table
  TBytes Pixels;                 // rows top-down
};

struct TFile {
  int Width = 0, Height = 0;
  std::vector<TColor> GlobalMap;
  std::vector<TFrame> Frames;
};

struct TReader {
  const TBytes* File;
  size_t Pos;
};

inline int ReadFn(GifFileType* Gif, GifByteType* Out, int N) {
  auto* r = static_cast<TReader*>(Gif->UserData);
  const size_t n = std::min(size_t(N), r->File->size() - r->Pos);
  std::memcpy(Out, r->File->data() + r->Pos, n);
  r->Pos += n;
  return int(n);
}

inline int WriteFn(GifFileType* Gif, const GifByteType* In, int N) {
  static_cast<TBytes*>(Gif->UserData)->insert(static_cast<TBytes*>(Gif->UserData)->end(), In, In + N);
  return N;
}

inline std::vector<TColor> MapOf(const ColorMapObject* M) {
  std::vector<TColor> out;
  if (M)
    for (int i = 0; i < M->ColorCount; ++i) out.push_back({M->Colors[i].Red, M->Colors[i].Green, M->Colors[i].Blue});
  return out;
}

// Decodes every frame (interlaced ones put in row order). False when giflib refuses it.
inline bool Decode(const TBytes& File, TFile& Out) {
  TReader reader{&File, 0};
  int err = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFn, &err);
  if (!gif) return false;
  const bool ok = DGifSlurp(gif) == GIF_OK;
  if (ok) {
    Out = {};
    Out.Width = gif->SWidth;
    Out.Height = gif->SHeight;
    Out.GlobalMap = MapOf(gif->SColorMap);
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& s = gif->SavedImages[i];
      TFrame f;
      f.Left = s.ImageDesc.Left;
      f.Top = s.ImageDesc.Top;
      f.Width = s.ImageDesc.Width;
      f.Height = s.ImageDesc.Height;
      f.Interlace = s.ImageDesc.Interlace;
      f.LocalMap = MapOf(s.ImageDesc.ColorMap);
      f.Pixels.assign(s.RasterBits, s.RasterBits + size_t(f.Width) * size_t(f.Height));
      Out.Frames.push_back(std::move(f));
    }
  }
  DGifCloseFile(gif, &err);
  return ok;
}

inline ColorMapObject* MakeMap(const std::vector<TColor>& Colors) {
  if (Colors.empty()) return nullptr;
  int size = 2;
  while (size < int(Colors.size())) size *= 2;
  std::vector<GifColorType> c(size_t(size), GifColorType{0, 0, 0});
  for (size_t i = 0; i < Colors.size(); ++i) c[i] = {Colors[i].R, Colors[i].G, Colors[i].B};
  return GifMakeMapObject(size, c.data());
}

// Writes File with giflib's encoder; interlaced frames are given in row order.
inline TBytes Encode(const TFile& File) {
  TBytes out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, WriteFn, &err);
  ColorMapObject* global = MakeMap(File.GlobalMap);
  EGifPutScreenDesc(gif, File.Width, File.Height, 8, 0, global);
  for (const TFrame& f : File.Frames) {
    ColorMapObject* local = MakeMap(f.LocalMap);
    EGifPutImageDesc(gif, f.Left, f.Top, f.Width, f.Height, f.Interlace, local);
    if (f.Interlace) {
      static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < f.Height; y += step[pass])
          EGifPutLine(gif, const_cast<GifPixelType*>(f.Pixels.data() + size_t(y) * size_t(f.Width)), f.Width);
    } else {
      EGifPutLine(gif, const_cast<GifPixelType*>(f.Pixels.data()), f.Width * f.Height);
    }
    if (local) GifFreeMapObject(local);
  }
  EGifCloseFile(gif, &err);
  if (global) GifFreeMapObject(global);
  return out;
}

}  // namespace libgif_oracle
#endif
