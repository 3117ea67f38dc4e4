// The image targets' shared check: what a format handler loads, it saves, and loading that
// again gives the same pixels.
#pragma once
#include <string>

#include "BitmapLoaders.h"
#include "DIBCodec.h"
#include "FuzzTarget.h"
#include "image/ImageTestStream.h"
#include "image/ImageTestUtil.h"

// Loads Data through Loader into Image; false when the loader refused it.
inline bool FuzzLoad(const TBitmapLoader& Loader, const std::string& Ext, const uint8_t* Data, size_t Size,
                     TLinearBitmap& Image) {
  TTestStream in(FuzzBytes(Data, Size));
  return Accepted([&] { Loader.LoadFromStream(in, Ext, Image); });
}

// Image saved through Loader as Ext and loaded again.
inline TLinearBitmap FuzzReload(const TBitmapLoader& Loader, const std::string& Ext, const TLinearBitmap& Image) {
  TTestStream file;
  Loader.SaveToStream(file, Ext, Image);
  TTestStream in(file.Data);
  TLinearBitmap again;
  Loader.LoadFromStream(in, Ext, again);
  return again;
}

// Whether the DIB header in Data[0, Size) declares more than 4 M pixels. The libFuzzer tree
// (GLIM_FUZZING) passes over such inputs, which allocate far beyond their data and slow the
// runs to a crawl; the replay in the other trees still loads them.
inline bool DeclaresHugeDIB(const uint8_t* Data, size_t Size) {
  TDIBLayout layout;
  if (!Accepted([&] { layout = ParseDIBHeader(Data, Size); })) return false;
  return int64_t(layout.Width) * layout.Height > (int64_t(4) << 20);
}

// Only small inputs reach bigger images, through sizes declared beyond their data: the round
// trip skips those to keep the runs fast.
constexpr int32_t FuzzRoundTripLimit = 4 << 20;

inline void CheckLosslessReload(const TBitmapLoader& Loader, const std::string& Ext, const TLinearBitmap& Image) {
  if (Image.Size() <= FuzzRoundTripLimit) FUZZ_CHECK(SameImage(FuzzReload(Loader, Ext, Image), Image));
}
