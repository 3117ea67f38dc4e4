// Our PNG codec against libpng, both ways, and on real files written by other programs.
#include "LibPNGOracle.h"
#if GLIM_HAVE_PNG
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../image/ImageTestUtil.h"
#include "PNGTestUtil.h"
#include "TestUtil.h"
#include "formats/FormatTestUtil.h"

namespace {

namespace lp = libpng_oracle;

// Our image as 8-bit red, green, blue per pixel, as the oracle's Rgb decode gives it.
TBytes AsRGB(const TLinearBitmap& B) {
  const TLinearBitmap c = As24Bit(B);
  TBytes out(size_t(c.Size()));
  for (int32_t i = 0; i < c.Size(); i += 3) {
    out[size_t(i)] = c.Bits()[i + 2];
    out[size_t(i) + 1] = c.Bits()[i + 1];
    out[size_t(i) + 2] = c.Bits()[i];
  }
  return out;
}

void ExpectSameAsLibPNG(const TBytes& File) {
  uint32_t w = 0, h = 0;
  TBytes want;
  ASSERT_TRUE(lp::Decode(File, true, w, h, want));
  const TLinearBitmap ours = LoadPNG(File);
  ASSERT_EQ(uint32_t(ours.Width()), w);
  ASSERT_EQ(uint32_t(ours.Height()), h);
  EXPECT_TRUE(AsRGB(ours) == want);
}

TEST(PNGInterop, OurFilesDecodeWithLibPNG) {
  InitPNGLoader();
  const TPNGState saved = PNGLoader().State();
  PNGLoader().SetState({});
  TLinearBitmap palette = Pattern(301, 37, pf8bit, 3);
  for (int i = 0; i < PaletteSize; ++i) palette.Palette()[i] = uint8_t(i * 13 + 5);
  const TLinearBitmap images[] = {Pattern(301, 37, pf8bit), palette, Pattern(301, 37, pf16bit), Pattern(301, 37, pf24bit)};
  for (const TLinearBitmap& b : images) {
    SCOPED_TRACE(int(b.PixelFormat()));
    const TBytes file = SavePNG(b);
    ExpectSameAsLibPNG(file);
    if (b.PixelFormat() == pf16bit) {
      uint32_t w, h;
      TBytes raw;
      ASSERT_TRUE(lp::Decode(file, false, w, h, raw));
      for (int32_t i = 0; i < b.Size(); i += 2) ASSERT_EQ(raw[size_t(i)] << 8 | raw[size_t(i) + 1], b.Bits()[i] | b.Bits()[i + 1] << 8);
    }
  }
  PNGLoader().SetState(saved);
}

TEST(PNGInterop, LibPNGFilesDecodeWithOurs) {
  struct TKind {
    int Type, Depth;
  } kinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1}, {3, 2},
               {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
  lp::TEncodeOptions options[4];
  options[1].Interlace = PNG_INTERLACE_ADAM7;
  options[1].Level = 9;
  options[2].Level = 0;
  options[2].Filters = PNG_FILTER_NONE;
  options[2].ChunkSize = 100;
  options[3].Level = 1;
  options[3].Filters = PNG_FILTER_PAETH;
  options[3].Interlace = PNG_INTERLACE_ADAM7;
  options[3].ChunkSize = 7;
  for (const TKind& k : kinds) {
    const int channels = k.Type == 2 ? 3 : k.Type == 4 ? 2 : k.Type == 6 ? 4 : 1;
    for (const auto& [w, h] : {std::pair{37, 23}, std::pair{1, 1}, std::pair{5, 3}}) {
      const size_t rowBytes = (size_t(w * channels * k.Depth) + 7) / 8;
      TBytes rows(rowBytes * size_t(h));
      for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t((i * 7 + (i / rowBytes) * 3) ^ (i >> 4));
      TBytes palette(3 * (size_t(1) << std::min(k.Depth, 8)));
      for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 5 + 1);
      for (const lp::TEncodeOptions& o : options) {
        SCOPED_TRACE(testing::Message() << "type " << k.Type << " depth " << k.Depth << " " << w << "x" << h
                                        << " interlace " << o.Interlace << " level " << o.Level);
        ExpectSameAsLibPNG(lp::Encode(rows.data(), uint32_t(w), uint32_t(h), k.Depth, k.Type, o, palette));
      }
    }
  }
}

// PNGs that Debian's packages install, written by many programs.
TEST(PNGInterop, RealFilesFromOtherPrograms) {
  namespace fs = std::filesystem;
  const std::vector<fs::path> files = InstalledFiles(
      {"/usr/lib/python3/dist-packages/skimage/data", "/usr/share/doc", "/usr/share/icons", "/usr/share/pixmaps",
       "/usr/share/gitweb"},
      ".png");
  if (files.empty()) GTEST_SKIP() << "no PNG files installed";
  int checked = 0;
  for (const fs::path& p : files) {
    const TBytes file = ReadWholeFile(p.string());
    uint32_t w, h;
    TBytes want;
    if (!lp::Decode(file, true, w, h, want)) continue;
    SCOPED_TRACE(p.string());
    ExpectSameAsLibPNG(file);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
#endif
