// The colour-map optimiser: one global table of the used colours, most used first, with
// every frame's pixels rewritten to it.
#include <gtest/gtest.h>

#include "GIFOptimizer.h"
#include "GIFTestUtil.h"

using namespace giftest;

namespace {

const TGIFColor Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255};

TGIFSubImage& Frame(TGIFImage& Image, const std::vector<TGIFColor>& Table, const TBytes& Pixels) {
  TGIFSubImage& f = AddFrame(Image, int32_t(Pixels.size()), 1, 0, Pixels);
  f.ColorMap.ImportColorTable(Table.data(), int32_t(Table.size()));
  return f;
}

std::vector<TGIFColor> Colours(TGIFImage& Image, int32_t Frame) {
  std::vector<TGIFColor> out;
  for (uint8_t i : FramePixels(*Image.Images.Images(Frame))) out.push_back(Image.Header.ColorMap[i]);
  return out;
}

TGIFGraphicControlExtension& MakeTransparent(TGIFSubImage& F, uint8_t Index) {
  auto gce = std::make_unique<TGIFGraphicControlExtension>(F);
  TGIFGraphicControlExtension& g = *gce;
  F.Extensions.Add(std::move(gce));
  g.SetTransparent(true);
  g.TransparentColorIndex = Index;
  return g;
}

}  // namespace

TEST(GIFOptimizer, OverlappingTablesMergeIntoOneGlobalTableByUse) {
  TGIFImage image;
  // Entry 2 of the first table is never used; blue is used most, green in both frames.
  Frame(image, {Red, Green, {9, 9, 9}}, {0, 1, 0});
  Frame(image, {Green, Blue}, {0, 1, 1, 1});
  OptimizeColorMaps(image);
  ASSERT_EQ(image.Header.ColorMap.Count(), 3);
  EXPECT_TRUE(image.Header.ColorMap.Optimized);
  EXPECT_EQ(image.Header.ColorMap[0], Blue);
  EXPECT_EQ(Colours(image, 0), (std::vector<TGIFColor>{Red, Green, Red}));
  EXPECT_EQ(Colours(image, 1), (std::vector<TGIFColor>{Green, Blue, Blue, Blue}));
  for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(image.Images.Images(i)->ColorMap.Count(), 0);
  // The file written from it has only the global table (padded to 4 entries).
  TGIFImage again;
  LoadGIF(SaveGIF(image), again);
  ASSERT_EQ(again.Header.ColorMap.Count(), 4);
  EXPECT_EQ(again.Images.Images(1)->ColorMap.Count(), 0);
  EXPECT_EQ(Colours(again, 1), (std::vector<TGIFColor>{Green, Blue, Blue, Blue}));
}

TEST(GIFOptimizer, BeyondTheLimitColoursTakeTheNearestKeptOne) {
  TGIFImage image;
  // 300 distinct greens over two frames; green 0 is used most.
  for (int32_t k = 0; k < 2; ++k) {
    std::vector<TGIFColor> table;
    TBytes pixels;
    for (int32_t i = 0; i < 150; ++i) {
      table.push_back({0, uint8_t(k * 150 + i < 256 ? k * 150 + i : 255), uint8_t(k * 150 + i >= 256 ? k * 150 + i - 255 : 0)});
      pixels.push_back(uint8_t(i));
    }
    if (k == 0) pixels.insert(pixels.end(), 5, 0);
    Frame(image, table, pixels);
  }
  OptimizeColorMaps(image);
  ASSERT_EQ(image.Header.ColorMap.Count(), 256);
  EXPECT_EQ(image.Header.ColorMap[0], (TGIFColor{0, 0, 0}));
  for (int32_t k = 0; k < 2; ++k)
    for (uint8_t i : FramePixels(*image.Images.Images(k))) ASSERT_LT(i, 256);
}

TEST(GIFOptimizer, TransparencyAndIndexesPastTheTable) {
  TGIFImage image;
  TWarnings warnings;
  warnings.Attach(image);
  TGIFSubImage& hidden = Frame(image, {Red, Green}, {0, 1});
  TGIFGraphicControlExtension& unused = MakeTransparent(hidden, 1);
  unused.TransparentColorIndex = 3;  // never shown
  Frame(image, {Blue}, {0, 7});      // 7 lies past the table
  OptimizeColorMaps(image);
  EXPECT_FALSE(unused.Transparent());
  EXPECT_EQ(image.Header.ColorMap.Count(), 3);  // no transparent entry
  EXPECT_EQ(Colours(image, 1), (std::vector<TGIFColor>{Blue, Blue}));
  EXPECT_EQ(warnings.Messages, std::vector<std::string>{"Color not in color table"});

  TGIFImage shown;
  TGIFSubImage& f = Frame(shown, {Red, Green, Blue}, {0, 2, 1, 2});
  TGIFGraphicControlExtension& g = MakeTransparent(f, 1);
  OptimizeColorMaps(shown);
  ASSERT_EQ(shown.Header.ColorMap.Count(), 3);
  EXPECT_EQ(g.TransparentColorIndex, 2);
  EXPECT_EQ(shown.Header.ColorMap[2], (TGIFColor{0, 0, 0}));
  EXPECT_EQ(FramePixels(f), (TBytes{1, 0, 2, 0}));
}
