// Our GIF codec against giflib, both ways, and on real files written by other programs.
#include "LibGIFOracle.h"
#if GLIM_HAVE_GIF
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "GIFTestUtil.h"
#include "TestUtil.h"
#include "formats/FormatTestUtil.h"

namespace {

namespace lg = libgif_oracle;
using namespace giftest;

std::vector<lg::TColor> AsOracle(const TGIFColorMap& Map) {
  std::vector<lg::TColor> out;
  for (int32_t i = 0; i < Map.Count(); ++i) out.push_back({Map[i].Red, Map[i].Green, Map[i].Blue});
  return out;
}

// The table entries in use, ignoring the padding up to the power of two on file.
std::vector<lg::TColor> Head(std::vector<lg::TColor> Map, size_t N) {
  if (Map.size() > N) Map.resize(N);
  return Map;
}

TBytes RandomPixels(std::mt19937& Rng, size_t N, int32_t Colors) {
  TBytes p(N);
  for (size_t i = 0; i < N; ++i) p[i] = Rng() % 3 == 0 ? uint8_t(Rng() % uint32_t(Colors)) : (i ? p[i - 1] : 0);
  return p;
}

TEST(GIFInterop, OurFilesDecodeWithGiflib) {
  std::mt19937 rng(3);
  for (int32_t bits = 1; bits <= 8; ++bits) {
    TGIFImage image;
    const bool global = bits % 2 == 0;
    const int32_t colors = (1 << bits) - int32_t(rng() % (1u << (bits - 1)));
    if (global) {
      const auto ramp = Ramp(colors);
      image.Header.ColorMap.ImportColorTable(ramp.data(), colors);
    }
    for (int i = 0; i < 3; ++i) {
      const int32_t w = 1 + int32_t(rng() % 300), h = 1 + int32_t(rng() % 200);
      TGIFSubImage& f = AddFrame(image, w, h, global ? 0 : colors, RandomPixels(rng, size_t(w) * size_t(h), colors));
      auto gce = std::make_unique<TGIFGraphicControlExtension>(f);
      gce->SetDelay(7);
      f.Extensions.Add(std::move(gce));
      if (i == 0) f.Extensions.Add(std::make_unique<TGIFAppExtNSLoop>(f));
    }
    lg::TFile decoded;
    ASSERT_TRUE(lg::Decode(SaveGIF(image), decoded)) << bits;
    ASSERT_EQ(decoded.Frames.size(), 3u);
    EXPECT_EQ(Head(decoded.GlobalMap, size_t(image.Header.ColorMap.Count())), AsOracle(image.Header.ColorMap));
    for (int i = 0; i < 3; ++i) {
      const TGIFSubImage& f = *image.Images.Images(i);
      const lg::TFrame& d = decoded.Frames[size_t(i)];
      EXPECT_EQ(d.Width, f.Width());
      EXPECT_EQ(d.Height, f.Height());
      EXPECT_EQ(Head(d.LocalMap, size_t(f.ColorMap.Count())), AsOracle(f.ColorMap));
      EXPECT_EQ(d.Pixels, FramePixels(f)) << bits << " frame " << i;
    }
  }
}

TEST(GIFInterop, GiflibFilesLoadWithOurs) {
  std::mt19937 rng(5);
  for (int32_t bits = 1; bits <= 8; ++bits) {
    lg::TFile file;
    file.Width = 400;
    file.Height = 300;
    const int32_t colors = 1 << bits;
    for (int32_t i = 0; i < colors; ++i) file.GlobalMap.push_back({uint8_t(i), uint8_t(i * 3), uint8_t(255 - i)});
    for (int i = 0; i < 2; ++i) {
      lg::TFrame f;
      f.Left = int(rng() % 50);
      f.Top = int(rng() % 50);
      f.Width = 1 + int(rng() % 350);
      f.Height = 1 + int(rng() % 250);
      f.Interlace = i == 1;
      if (i == 1) f.LocalMap = {{1, 2, 3}, {4, 5, 6}};
      f.Pixels = RandomPixels(rng, size_t(f.Width) * size_t(f.Height), i == 1 ? 2 : colors);
      file.Frames.push_back(std::move(f));
    }
    TGIFImage image;
    TWarnings w;
    w.Attach(image);
    LoadGIF(lg::Encode(file), image);
    ASSERT_EQ(image.Images.Count(), 2) << bits;
    EXPECT_TRUE(w.Messages.empty()) << bits;
    EXPECT_EQ(AsOracle(image.Header.ColorMap), file.GlobalMap);
    for (int i = 0; i < 2; ++i) {
      const TGIFSubImage& f = *image.Images.Images(i);
      EXPECT_EQ(f.Left(), file.Frames[size_t(i)].Left);
      EXPECT_EQ(f.Interlaced(), i == 1);
      EXPECT_EQ(FramePixels(f), file.Frames[size_t(i)].Pixels) << bits << " frame " << i;
    }
  }
}

// GIFs that Debian's packages install, written by many programs.
TEST(GIFInterop, RealFilesFromOtherPrograms) {
  namespace fs = std::filesystem;
  const std::vector<fs::path> files =
      InstalledFiles({"/usr/share/doc", "/usr/share/icons", "/usr/share/pixmaps", "/usr/lib/python3"}, ".gif");
  if (files.empty()) GTEST_SKIP() << "no GIF files installed";
  int checked = 0;
  for (const fs::path& p : files) {
    const TBytes file = ReadWholeFile(p.string());
    lg::TFile want;
    if (!lg::Decode(file, want)) continue;
    SCOPED_TRACE(p.string());
    TGIFImage image;
    LoadGIF(file, image);
    std::vector<const TGIFSubImage*> frames;
    for (int32_t i = 0; i < image.Images.Count(); ++i)
      if (!image.Images.Images(i)->Empty()) frames.push_back(image.Images.Images(i));
    ASSERT_EQ(frames.size(), want.Frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i]->Width(), want.Frames[i].Width);
      EXPECT_EQ(frames[i]->Height(), want.Frames[i].Height);
      EXPECT_EQ(FramePixels(*frames[i]), want.Frames[i].Pixels) << "frame " << i;
    }
    EXPECT_EQ(Head(want.GlobalMap, size_t(image.Header.ColorMap.Count())), AsOracle(image.Header.ColorMap));
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
#endif
