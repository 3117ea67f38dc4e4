// The GIF object model, reader, writer and extensions: the byte layouts, the tolerant
// reading rules and the mended faults.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "GIFEncoder.h"
#include "GIFTestUtil.h"
#include "ResStrings.h"
#include "TestUtil.h"

namespace {

using namespace giftest;

TEST(GIFModel, BitsForColors) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3},
                                               {16, 4}, {17, 5}, {255, 8}, {256, 8}};
  for (auto [n, bits] : cases) EXPECT_EQ(BitsForColors(n), bits) << n;
}

TEST(GIFModel, ColorTablesAreWrittenAtAPowerOfTwo) {
  const std::pair<int32_t, size_t> cases[] = {{3, 4}, {1, 2}, {0, 0}, {200, 256}};
  for (auto [count, entries] : cases) {
    TGIFImage image;
    TGIFSubImage frame(image);
    const auto ramp = Ramp(count);
    frame.ColorMap.ImportColorTable(ramp.data(), count);
    TMemStream mem;
    TSeekableVclStream s(mem);
    frame.ColorMap.SaveToStream(s);
    ASSERT_EQ(size_t(mem.GetSize()), entries * 3) << count;
    if (count == 3) {
      uint8_t last[3] = {1, 1, 1};
      mem.SetPosition(9);
      mem.Read(last, 3);
      EXPECT_EQ(last[0] | last[1] | last[2], 0);  // padded with black
    }
  }
}

TEST(GIFModel, SetBoundsGrowsTheScreenWithWarningsInOrder) {
  TGIFImage image;
  TWarnings w;
  w.Attach(image);
  AddFrame(image, 100, 80, 2, {});
  EXPECT_EQ(image.Width(), 100);
  EXPECT_EQ(image.Height(), 80);
  EXPECT_TRUE(w.Messages.empty());
  TGIFSubImage& second = AddFrame(image, 10, 10, 2, {});
  second.Data()[0] = 7;
  second.SetWidth(120);  // a new width alone reallocates zeroed pixels
  EXPECT_EQ(second.DataSize(), 1200);
  EXPECT_EQ(second.Data()[0], 0);
  EXPECT_EQ(image.Width(), 120);
  EXPECT_EQ(w.Messages, (std::vector<std::string>{"Image width too small for contained frames",
                                                  "Image exceeds Logical Screen size"}));
  EXPECT_THROW(image.SetWidth(110), GIFException);
  // The descriptor's 16-bit fields would cut larger values.
  EXPECT_THROW(second.SetBounds(0, 0, 65536, 1), GIFException);
  EXPECT_THROW(second.SetBounds(65000, 0, 1000, 1), GIFException);
  EXPECT_EQ(second.Width(), 120);
}

TEST(GIFModel, ListDeleteAndFrameDestructionFreeOnce) {
  TGIFImage image;
  AddFrame(image, 2, 2, 2, {});
  TGIFSubImage& b = AddFrame(image, 2, 2, 2, {});
  AddFrame(image, 2, 2, 2, {});
  auto& gce = *new TGIFGraphicControlExtension(b);
  b.Extensions.Add(std::unique_ptr<TGIFExtension>(&gce));
  image.Images.Delete(0);
  ASSERT_EQ(image.Images.Count(), 2);
  EXPECT_EQ(image.Images.Images(0), &b);
  delete image.Images.Remove(&b).release();  // taken out, then freed: no double free
  EXPECT_EQ(image.Images.Count(), 1);
  image.Clear();
  EXPECT_EQ(image.Images.Count(), 0);
}

TEST(GIFModel, VersionAndActiveColorMap) {
  TGIFImage image;
  EXPECT_EQ(image.Version(), gvUnknown);
  EXPECT_THROW(SaveGIF(image), GIFException);
  TGIFSubImage& f = AddFrame(image, 1, 1, 2, {0});
  EXPECT_EQ(image.Version(), gv87a);
  const auto versionText = [&] {
    const TBytes file = SaveGIF(image);
    return std::string(file.begin() + 3, file.begin() + 6);
  };
  EXPECT_EQ(versionText(), "87a");
  f.Extensions.Add(std::make_unique<TGIFCommentExtension>(f));
  EXPECT_EQ(image.Version(), gv89a);
  EXPECT_EQ(versionText(), "89a");

  TGIFImage bare;
  TGIFSubImage& g = AddFrame(bare, 1, 1, 0, {});
  EXPECT_EQ(&g.ActiveColorMap(), &g.ColorMap);
  const auto ramp = Ramp(4);
  bare.Header.ColorMap.ImportColorTable(ramp.data(), 4);
  EXPECT_EQ(&g.ActiveColorMap(), &bare.Header.ColorMap);
}

TEST(GIFModel, ImageSettings) {
  TGIFImage image;
  const std::pair<int32_t, int32_t> speeds[] = {{-5, 0}, {6, 6}, {2000, 1000}};
  for (auto [in, out] : speeds) {
    image.SetAnimationSpeed(in);
    EXPECT_EQ(image.AnimationSpeed, out);
  }
  EXPECT_THROW(image.SetReductionBits(2), GIFException);
  EXPECT_THROW(image.SetReductionBits(9), GIFException);
  image.SetReductionBits(3);
  image.SetReductionBits(8);
  EXPECT_EQ(image.ReductionBits, 8);
  EXPECT_EQ(image.DrawOptions, 0x060F);
  // No table anywhere, no dithering: the image and its frame would ask each other.
  image.DrawOptions = 0;
  AddFrame(image, 1, 1, 0, {});
  EXPECT_THROW(image.GetPalette(), GIFException);
  const auto ramp = Ramp(3);
  image.Images.Images(0)->ColorMap.ImportColorTable(ramp.data(), 3);
  ASSERT_TRUE(image.GetPalette());
  EXPECT_EQ(*image.GetPalette(), ramp);
}

// --- writer -----------------------------------------------------------------------------

TEST(GIFWriter, OnePixelFrameBytes) {
  TGIFImage image;
  AddFrame(image, 1, 1, 256, {0});
  const TBytes file = SaveGIF(image);
  TBytes expected = {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0x77, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x87};
  for (const TGIFColor& c : Ramp(256)) Append(expected, {c.Red, c.Green, c.Blue});
  Append(expected, {8, 4, 0x00, 0x01, 0x04, 0x04, 0, 0x3B});
  EXPECT_EQ(file, expected);
}

TEST(GIFWriter, TwoColourTableUsesCodeSizeTwo) {
  TGIFImage image;
  AddFrame(image, 2, 1, 2, {1, 0});
  const TBytes file = SaveGIF(image);
  EXPECT_EQ(file[13 + 9], 0x80);        // descriptor: local table of 2 entries
  EXPECT_EQ(file[13 + 10 + 6], 2);      // code size after the 6 table bytes
}

TEST(GIFWriter, AnimatedLayoutBytes) {
  TGIFImage image;
  for (int i = 0; i < 2; ++i) {
    TGIFSubImage& f = AddFrame(image, 3, 2, 256, TBytes(6, uint8_t(i)));
    auto gce = std::make_unique<TGIFGraphicControlExtension>(f);
    gce->SetDelay(uint16_t(10 + i));
    f.Extensions.Add(std::move(gce));
    auto loop = std::make_unique<TGIFAppExtNSLoop>(f);
    loop->Loops = 30207;
    f.Extensions.Add(std::move(loop));
  }
  const TBytes file = SaveGIF(image);
  TBytes expected = {'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x77, 0, 0};
  for (int i = 0; i < 2; ++i) {
    Append(expected, {0x21, 0xF9, 4, 0, uint8_t(10 + i), 0, 0, 0});
    Append(expected, {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0xFF, 0x75, 0});
    Append(expected, {0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0x87});
    for (const TGIFColor& c : Ramp(256)) Append(expected, {c.Red, c.Green, c.Blue});
    TCodeWriter codes(8);
    // Six equal pixels: p, pp, ppp.
    codes.Code(256).Code(i).Code(258).Code(259).Code(257);
    Append(expected, codes.ImageData());
  }
  expected.push_back(0x3B);
  EXPECT_EQ(file, expected);
}

TEST(GIFWriter, GlobalTableIsDescribedAtItsOwnSize) {
  TGIFImage image;
  const auto ramp = Ramp(4);
  image.Header.ColorMap.ImportColorTable(ramp.data(), 4);
  AddFrame(image, 1, 1, 0, {3});
  AddFrame(image, 1, 1, 256, {200});
  const TBytes file = SaveGIF(image);
  EXPECT_EQ(file[10], 0x80 | 0x70 | 1);  // 4 entries written, 4 entries described
  TGIFImage back;
  LoadGIF(file, back);
  ASSERT_EQ(back.Images.Count(), 2);
  EXPECT_EQ(back.Header.ColorMap.Count(), 4);
  EXPECT_EQ(FramePixels(*back.Images.Images(0)), TBytes{3});
  EXPECT_EQ(FramePixels(*back.Images.Images(1)), TBytes{200});
}

TEST(GIFWriter, FrameWithoutLocalTableLosesTheInterlaceBit) {
  TGIFImage image;
  const auto ramp = Ramp(4);
  image.Header.ColorMap.ImportColorTable(ramp.data(), 4);
  const TBytes pixels = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
  TGIFSubImage& f = AddFrame(image, 2, 6, 0, pixels);
  f.ImageDescriptor.PackedFields = 0x40 | 0x18;
  TGIFImage back;
  LoadGIF(SaveGIF(image), back);
  EXPECT_EQ(back.Images.Images(0)->ImageDescriptor.PackedFields, 0x18);
  EXPECT_EQ(FramePixels(*back.Images.Images(0)), pixels);
}

TEST(GIFWriter, SubBlocksOf255BytesAndNoLostTail) {
  struct TCase {
    int32_t Bytes;
    TBytes Lengths;
  };
  const TCase cases[] = {{255, {255}}, {300, {255, 45}}, {510, {255, 255}}, {3, {3}}};
  for (const TCase& c : cases) {
    TMemStream mem;
    TSeekableVclStream s(mem);
    {
      TGIFWriter writer(s, nullptr);
      const TBytes data(size_t(c.Bytes), 0xAB);
      writer.Write(data.data(), 3);  // a small write first, then one that flushes inside
      writer.Write(data.data() + 3, c.Bytes - 3);
      writer.Close();
    }
    TBytes out(size_t(mem.GetSize()));
    mem.SetPosition(0);
    mem.Read(out.data(), int32_t(out.size()));
    TBytes lengths;
    for (size_t at = 0; at < out.size(); at += out[at] + 1u) lengths.push_back(out[at]);
    EXPECT_EQ(lengths, c.Lengths) << c.Bytes;
  }
}

TEST(GIFWriter, ColorNotInColorTable) {
  TGIFImage image;
  AddFrame(image, 2, 1, 3, {0, 3});
  try {
    SaveGIF(image);
    FAIL();
  } catch (const GIFException& e) {
    EXPECT_STREQ(e.what(), "Color not in color table");
  }
}

TEST(GIFWriter, ClearAfterCode4094AndRestartAtInitialWidth) {
  // A long run of distinct pairs fills the table; the decoder must follow every clear.
  std::mt19937 rng(7);
  TBytes pixels(200000);
  for (auto& p : pixels) p = uint8_t(rng() & 3);
  TGIFImage image;
  AddFrame(image, 500, 400, 4, pixels);
  TGIFImage back;
  LoadGIF(SaveGIF(image), back);
  EXPECT_EQ(FramePixels(*back.Images.Images(0)), pixels);
}

TEST(GIFWriter, RoundTripOverCodeSizes) {
  std::mt19937 rng(1);
  for (int32_t bits = 1; bits <= 8; ++bits) {
    for (int32_t trial = 0; trial < 3; ++trial) {
      const int32_t colors = (1 << bits) - int32_t(rng() % (1u << (bits - 1)));
      const int32_t w = 1 + int32_t(rng() % (trial == 2 ? 900 : 40)), h = 1 + int32_t(rng() % (trial == 2 ? 300 : 40));
      TBytes pixels(size_t(w) * size_t(h));
      // Runs and noise, so both long strings and table overflow occur.
      for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = rng() % 4 == 0 ? uint8_t(rng() % uint32_t(colors)) : (i ? pixels[i - 1] : 0);
      TGIFImage image;
      AddFrame(image, w, h, colors, pixels);
      TGIFImage back;
      TWarnings warnings;
      warnings.Attach(back);
      LoadGIF(SaveGIF(image), back);
      ASSERT_EQ(back.Images.Count(), 1);
      EXPECT_EQ(FramePixels(*back.Images.Images(0)), pixels) << bits << " " << w << "x" << h;
      EXPECT_TRUE(warnings.Messages.empty());
    }
  }
}

TEST(GIFWriter, FileRoundTrip) {
  TTempDir dir;
  TGIFImage image;
  AddFrame(image, 3, 2, 4, {0, 1, 2, 3, 2, 1});
  image.SaveToFile(dir.Path("a.gif"));
  EXPECT_EQ(ReadWholeFile(dir.Path("a.gif")), SaveGIF(image));
  TGIFImage back;
  back.LoadFromFile(dir.Path("a.gif"));
  EXPECT_EQ(FramePixels(*back.Images.Images(0)), (TBytes{0, 1, 2, 3, 2, 1}));
}

// --- reader -----------------------------------------------------------------------------

TBytes StillFile(const TBytes& Head, const TBytes& Frame, bool Trailer = true) {
  TBytes f = Head;
  Append(f, Frame);
  if (Trailer) f.push_back(0x3B);
  return f;
}

TBytes OnePixelFrame(uint8_t Pixel) {
  TBytes f = Descriptor(1, 1);
  TCodeWriter c(2);
  c.Code(4).Code(Pixel).Code(5);
  Append(f, c.ImageData());
  return f;
}

TEST(GIFReader, TolerantSignatures) {
  const TBytes frame = OnePixelFrame(2);
  TBytes prefixed = {1, 2, 3, 4};
  Append(prefixed, StillFile(Header(1, 1), frame));
  TBytes lower = StillFile(Header(1, 1), frame);
  lower[0] = 'g', lower[1] = 'i', lower[2] = 'f';
  const TBytes files[] = {prefixed, lower, StillFile(Header(1, 1, 4, "xyz"), frame)};
  for (const TBytes& file : files) {
    TGIFImage image;
    LoadGIF(file, image);
    ASSERT_EQ(image.Images.Count(), 1);
    EXPECT_EQ(FramePixels(*image.Images.Images(0)), TBytes{2});
  }
  TGIFImage image;
  EXPECT_THROW(LoadGIF({'P', 'N', 'G', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, image), GIFException);
}

TEST(GIFReader, BlockLoopRules) {
  const TBytes frame = OnePixelFrame(1);
  struct TCase {
    const char* Name;
    TBytes File;
    int32_t Frames;
    std::vector<std::string> Warnings;
  };
  TBytes zeros = Header(1, 1);
  Append(zeros, frame);
  Append(zeros, {0, 0, 0});
  Append(zeros, frame);
  zeros.push_back(0x3B);
  TBytes junk = Header(1, 1);
  Append(junk, frame);
  junk.push_back(0x42);
  Append(junk, frame);
  junk.push_back(0x3B);
  TBytes endlessZeros = StillFile(Header(1, 1), frame, false);
  endlessZeros.resize(endlessZeros.size() + 5000, 0);
  const TCase cases[] = {
      {"zeros between frames", zeros, 2, {}},
      {"unknown block", junk, 1, {"Unknown GIF block type", "Invalid Image trailer"}},
      {"no trailer", StillFile(Header(1, 1), frame, false), 1, {}},
      {"ends in zero bytes", endlessZeros, 1, {}},
  };
  for (const TCase& c : cases) {
    TGIFImage image;
    TWarnings w;
    w.Attach(image);
    LoadGIF(c.File, image);
    EXPECT_EQ(image.Images.Count(), c.Frames) << c.Name;
    EXPECT_EQ(w.Messages, c.Warnings) << c.Name;
  }
}

TEST(GIFReader, FullGlobalTableAndZeroWidthFrame) {
  TBytes file = Header(3, 2, 256);
  ASSERT_EQ(file.size(), 13u + 768u);
  TBytes frame = Descriptor(0, 5);
  TCodeWriter c(8);
  c.Code(256);
  for (int i = 0; i < 6; ++i) c.Code(i);
  c.Code(257);
  Append(frame, c.ImageData());
  file = StillFile(file, frame);
  TGIFImage image;
  TWarnings w;
  w.Attach(image);
  LoadGIF(file, image);
  EXPECT_EQ(image.Header.ColorMap.Count(), 256);
  const TGIFSubImage& f = *image.Images.Images(0);
  EXPECT_EQ(f.Width(), 3);
  EXPECT_EQ(f.Height(), 2);
  EXPECT_EQ(FramePixels(f), (TBytes{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(w.Messages, std::vector<std::string>{"Image exceeds Logical Screen size"});
}

TEST(GIFReader, ZeroScreenTakesTheFirstFrameExtent) {
  TBytes frame = Descriptor(1, 1, 0, 4, 2);
  TCodeWriter c(2);
  c.Code(4).Code(3).Code(5);
  Append(frame, c.ImageData());
  TGIFImage image;
  LoadGIF(StillFile(Header(0, 0), frame), image);
  EXPECT_EQ(image.Width(), 5);
  EXPECT_EQ(image.Height(), 3);
}

TEST(GIFReader, InterlacedRowOrder) {
  const std::pair<int32_t, TBytes> cases[] = {{1, {0}}, {5, {0, 4, 2, 1, 3}}};
  for (const auto& [height, order] : cases) {
    // Row k of the data stream carries the value k.
    TCodeWriter c(3);
    c.Code(8);
    for (int32_t k = 0; k < height; ++k) c.Code(k).Code(k);
    c.Code(9);
    TBytes frame = Descriptor(2, height, 0x40);
    Append(frame, c.ImageData());
    TGIFImage image;
    LoadGIF(StillFile(Header(2, height, 8), frame), image);
    const TBytes pixels = FramePixels(*image.Images.Images(0));
    for (int32_t k = 0; k < height; ++k) EXPECT_EQ(pixels[size_t(order[size_t(k)]) * 2], k) << height;
  }
}

TEST(GIFReader, DecoderCases) {
  struct TCase {
    const char* Name;
    int32_t CodeSize;
    std::vector<int32_t> Codes;
    int32_t Width;
    TBytes Pixels;
    std::vector<std::string> Warnings = {};
  };
  std::vector<int32_t> full = {256};
  TBytes fullPixels;
  for (int32_t i = 0; i < 5000; ++i) {
    full.push_back(i % 251);
    fullPixels.push_back(uint8_t(i % 251));
  }
  // A deferred clear: the table stayed full, then restarts at 9 bits.
  full.push_back(256);
  full.push_back(7);
  full.push_back(258);
  full.push_back(257);
  Append(fullPixels, {7, 7, 7});
  const TCase cases[] = {
      {"KwKwK", 2, {4, 1, 6, 5}, 3, {1, 1, 1}},
      {"end code after clear is a pixel", 2, {4, 5, 1, 5}, 2, {5, 1}},
      {"full table without clear", 8, full, 5003, fullPixels},
      // 3 + 3 + 3 + 3 + 4 bits: the last code, without an end code, ends the data exactly.
      // The extra read after the frame finds no end code.
      {"last code fills the data", 2, {4, 1, 2, 1, 2}, 4, {1, 2, 1, 2}, {"Decoder bit buffer under-run"}},
  };
  for (const TCase& c : cases) {
    TCodeWriter w(c.CodeSize);
    for (int32_t code : c.Codes) w.Code(code);
    TBytes frame = Descriptor(c.Width, 1);
    Append(frame, w.ImageData());
    TGIFImage image;
    TWarnings warnings;
    warnings.Attach(image);
    LoadGIF(StillFile(Header(c.Width, 1, 1 << c.CodeSize), frame), image);
    ASSERT_EQ(image.Images.Count(), 1) << c.Name;
    EXPECT_EQ(FramePixels(*image.Images.Images(0)), c.Pixels) << c.Name;
    EXPECT_EQ(warnings.Messages, c.Warnings) << c.Name;
  }
}

TEST(GIFReader, EarlyEndKeepsTheFillValue) {
  for (bool transparent : {false, true}) {
    TBytes file = Header(4, 1);
    if (transparent) Append(file, {0x21, 0xF9, 4, 1, 0, 0, 3, 0});
    Append(file, Descriptor(4, 1));
    TCodeWriter c(2);
    c.Code(4).Code(1).Code(2);
    TBytes data = c.ImageData(false);
    Append(file, data);  // no terminator, no end code: the file just stops
    TGIFImage image;
    LoadGIF(file, image);
    const uint8_t fill = transparent ? 3 : 0;
    // The padding bits of the last byte decode as one more code 0.
    EXPECT_EQ(FramePixels(*image.Images.Images(0)), (TBytes{1, 2, 0, fill})) << transparent;
  }
}

TEST(GIFReader, ShortSubBlockDecodesOnlyTheBytesThatCame) {
  // Literal codes only (never 0): pixels past the real data must stay at the fill value 0.
  TCodeWriter c(8);
  c.Code(256);
  TBytes literals;
  for (int i = 0; i < 400; ++i) {
    literals.push_back(uint8_t(1 + i % 250));
    c.Code(literals.back());
  }
  TBytes file = Header(400, 1, 256);
  Append(file, Descriptor(400, 1));
  const TBytes data = c.ImageData();
  ASSERT_GT(data.size(), 1u + 256u + 6u);
  Append(file, TBytes(data.begin(), data.begin() + 1 + 256 + 6));  // the second block stops early
  TGIFImage image;
  TWarnings w;
  w.Attach(image);
  LoadGIF(file, image);
  const TBytes pixels = FramePixels(*image.Images.Images(0));
  const size_t decoded = size_t(std::find(pixels.begin(), pixels.end(), 0) - pixels.begin());
  EXPECT_GT(decoded, 200u);
  EXPECT_LT(decoded, 240u);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + long(decoded), literals.begin()));
  EXPECT_TRUE(std::all_of(pixels.begin() + long(decoded), pixels.end(), [](uint8_t p) { return p == 0; }));
  EXPECT_EQ(w.Messages.front(), "Premature end of data");
}

TEST(GIFReader, EarlyEndCodeLeavesTheNextBlockAlone) {
  TBytes file = Header(4, 1);
  Append(file, Descriptor(4, 1));
  TCodeWriter c(2);
  for (int i = 0; i < 5; ++i) c.Code(4);  // the early end code ends exactly on a byte
  c.Code(4).Code(2).Code(5);
  Append(file, c.ImageData());
  file = StillFile(file, OnePixelFrame(3));
  TGIFImage image;
  TWarnings w;
  w.Attach(image);
  LoadGIF(file, image);
  ASSERT_EQ(image.Images.Count(), 2);
  EXPECT_EQ(FramePixels(*image.Images.Images(0)), (TBytes{2, 0, 0, 0}));
  EXPECT_EQ(FramePixels(*image.Images.Images(1)), TBytes{3});
  EXPECT_TRUE(w.Messages.empty());
}

// --- extensions ---------------------------------------------------------------------------

TBytes AppExtension(const char* Ident, const TBytes& SubBlocks, uint8_t Size = 11) {
  TBytes e(size_t(3) + Size);
  e[0] = 0x21, e[1] = 0xFF, e[2] = Size;
  std::memcpy(e.data() + 3, Ident, Size);
  Append(e, SubBlocks);
  return e;
}

TEST(GIFExtensions, LoopingExtensionsReadAsLoops) {
  struct TCase {
    const char* Ident;
    TBytes Data;
    uint16_t Loops;
    uint32_t Buffer;
  };
  const TCase cases[] = {
      {"NETSCAPE2.0", {3, 1, 5, 0, 0}, 5, 0},
      {"ANIMEXTS1.0", {3, 1, 0, 1, 0}, 256, 0},
      {"NETSCAPE2.0", {5, 2, 1, 2, 3, 4, 0}, 0, 0x04030201},
      {"NETSCAPE2.0", {4, 9, 1, 1, 1, 5, 1, 7, 0, 9, 9, 0}, 7, 0},  // other id skipped; long block
  };
  for (const TCase& c : cases) {
    TBytes file = Header(1, 1);
    Append(file, AppExtension(c.Ident, c.Data));
    file = StillFile(file, OnePixelFrame(1));
    TGIFImage image;
    LoadGIF(file, image);
    const TGIFSubImage& f = *image.Images.Images(0);
    ASSERT_EQ(f.Extensions.Count(), 1);
    const auto* loop = dynamic_cast<const TGIFAppExtNSLoop*>(f.Extensions.Extensions(0));
    ASSERT_TRUE(loop) << c.Ident;
    EXPECT_EQ(loop->Loops, c.Loops);
    EXPECT_EQ(loop->BufferSize, c.Buffer);
    EXPECT_EQ(std::string(loop->Identifier.begin(), loop->Identifier.end()), c.Ident);
  }
}

TEST(GIFExtensions, UnknownApplicationExtensionSurvivesAResave) {
  TBytes ext = AppExtension("XMP DataXMP", {3, 'a', 'b', 'c', 1, 0xFF, 0});
  TBytes comment = {0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 0};
  TBytes file = Header(1, 1);
  Append(file, ext);
  Append(file, comment);
  file = StillFile(file, OnePixelFrame(1));
  TGIFImage image;
  LoadGIF(file, image);
  const TBytes saved = SaveGIF(image);
  EXPECT_NE(std::search(saved.begin(), saved.end(), ext.begin(), ext.end()), saved.end());
  EXPECT_NE(std::search(saved.begin(), saved.end(), comment.begin(), comment.end()), saved.end());

  // Block size 10: unknown, the last authentication byte 0.
  TBytes ten = Header(1, 1);
  Append(ten, AppExtension("ABCDEFGHIJ", {0}, 10));
  TGIFImage tenImage;
  LoadGIF(StillFile(ten, OnePixelFrame(1)), tenImage);
  const auto* u = dynamic_cast<const TGIFUnknownAppExtension*>(tenImage.Images.Images(0)->Extensions.Extensions(0));
  ASSERT_TRUE(u);
  EXPECT_EQ(u->Identifier[10], 0);

  // Block size 12 has no reader: a clear error, not an abort.
  TBytes twelve = Header(1, 1);
  Append(twelve, AppExtension("ABCDEFGHIJKL", {0}, 12));
  TGIFImage twelveImage;
  EXPECT_THROW(LoadGIF(StillFile(twelve, OnePixelFrame(1)), twelveImage), GIFException);
}

TEST(GIFExtensions, GraphicControlTransparency) {
  TGIFImage image;
  TWarnings w;
  w.Attach(image);
  TGIFSubImage& f = AddFrame(image, 1, 1, 4, {0});
  auto* gce = new TGIFGraphicControlExtension(f);
  f.Extensions.Add(std::unique_ptr<TGIFExtension>(gce));
  EXPECT_EQ(f.GraphicControlExtension, gce);
  gce->SetTransparentColorIndex(4);
  EXPECT_EQ(gce->TransparentColorIndex, 0);
  EXPECT_EQ(w.Messages, std::vector<std::string>{"Invalid color index"});
  gce->SetTransparentColorIndex(3);
  EXPECT_EQ(gce->TransparentColorIndex, 3);
  EXPECT_FALSE(image.IsTransparent());  // an index alone is not transparency
  gce->SetTransparent(true);
  EXPECT_TRUE(f.Transparent);
  EXPECT_TRUE(image.IsTransparent());
  f.Extensions.Delete(0);
  EXPECT_FALSE(f.Transparent);
  EXPECT_EQ(f.GraphicControlExtension, nullptr);
}

// --- hostile input ----------------------------------------------------------------------

TEST(GIFHostile, RefusedFrames) {
  struct TCase {
    const char* Name;
    TBytes File;
    const char* Error;
  };
  TBytes huge = Header(1, 1);
  Append(huge, Descriptor(65535, 65535));
  Append(huge, {2, 0});
  TBytes code12 = Header(1, 1);
  Append(code12, Descriptor(1, 1));
  Append(code12, {12, 1, 0, 0});
  TBytes cycle = Header(4, 1);
  Append(cycle, Descriptor(40, 1));
  TCodeWriter c(2);
  c.Code(4).Code(7).Code(6).Code(7).Code(6).Code(5);
  Append(cycle, c.ImageData());
  const TCase cases[] = {
      {"65535 x 65535", huge, "Frame too large"},
      {"code size 12", code12, "Unsupported LZW code size"},
      {"cyclic chain", cycle, "Circular decoder table entry"},
  };
  for (const TCase& t : cases) {
    TGIFImage image;
    try {
      LoadGIF(StillFile(t.File, {}), image);
      ADD_FAILURE() << t.Name;
    } catch (const GIFException& e) {
      EXPECT_STREQ(e.what(), t.Error) << t.Name;
    }
  }
}

TEST(GIFHostile, TruncatedAtEveryByte) {
  TGIFImage image;
  for (int i = 0; i < 3; ++i) {
    TGIFSubImage& f = AddFrame(image, 7, 5, 16, TBytes(35, uint8_t(i * 5)));
    auto gce = std::make_unique<TGIFGraphicControlExtension>(f);
    gce->SetTransparentColorIndex(2);
    gce->SetTransparent(true);
    f.Extensions.Add(std::move(gce));
    f.Extensions.Add(std::make_unique<TGIFAppExtNSLoop>(f));
  }
  const TBytes file = SaveGIF(image);
  for (size_t n = 0; n <= file.size(); ++n) {
    TGIFImage back;
    try {
      LoadGIF(TBytes(file.begin(), file.begin() + long(n)), back);
    } catch (const GIFException&) {
    }
    EXPECT_LE(back.Images.Count(), 3);
  }
  TGIFImage whole;
  LoadGIF(file, whole);
  EXPECT_EQ(whole.Images.Count(), 3);
}

}  // namespace
