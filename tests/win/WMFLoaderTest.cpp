#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <vector>

#include "TestUtil.h"
#include "formats/FormatTestUtil.h"
#include "image/ImageTestStream.h"
#include "image/ImageTestUtil.h"
#include "win/WMFLoader.h"

namespace {

uint32_t Get32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24;
}

// An enhanced metafile of W x H screen pixels (the frame as the loader's size rule wants
// it), drawn by Draw in pixel coordinates.
std::vector<uint8_t> RecordEMF(int W, int H, const std::function<void(HDC)>& Draw) {
  HDC screen = GetDC(nullptr);
  const RECT frame{0, 0, MulDiv(W, GetDeviceCaps(screen, HORZSIZE) * 100, GetDeviceCaps(screen, HORZRES)),
                   MulDiv(H, GetDeviceCaps(screen, VERTSIZE) * 100, GetDeviceCaps(screen, VERTRES))};
  HDC dc = CreateEnhMetaFileA(screen, nullptr, &frame, nullptr);
  Draw(dc);
  HENHMETAFILE emf = CloseEnhMetaFile(dc);
  std::vector<uint8_t> bits(GetEnhMetaFileBits(emf, 0, nullptr));
  GetEnhMetaFileBits(emf, UINT(bits.size()), bits.data());
  DeleteEnhMetaFile(emf);
  ReleaseDC(nullptr, screen);
  return bits;
}

void Line(HDC DC, COLORREF Color, int X1, int Y1, int X2, int Y2) {
  HPEN pen = CreatePen(PS_SOLID, 1, Color);
  HGDIOBJ old = SelectObject(DC, pen);
  MoveToEx(DC, X1, Y1, nullptr);
  LineTo(DC, X2, Y2);
  SelectObject(DC, old);
  DeleteObject(pen);
}

TLinearBitmap Load(const std::vector<uint8_t>& Bytes) { return LoadWith<TWMFLoader>(Bytes, "EMF"); }

std::vector<uint8_t> Save(const TLinearBitmap& Bitmap, const std::string& Ext) { return SaveWith<TWMFLoader>(Bitmap, Ext); }

uint32_t PaletteColor(const TLinearBitmap& b, int x, int y) {
  const uint8_t* p = b.Palette() + 3 * b.PixelAddress(x, y)[0];
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// A 24-bit image of more than 256 colours.
TLinearBitmap Colourful(int W, int H) {
  TLinearBitmap b(W, H, pf24bit);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint8_t* p = b.PixelAddress(x, y);
      p[0] = uint8_t(x * 8), p[1] = uint8_t(y * 8), p[2] = uint8_t(x * y);
    }
  return b;
}

}  // namespace

TEST(WMFLoader, DrawingsOfFewColoursLoadAs8BitImages) {
  const TLinearBitmap grey = Load(RecordEMF(40, 30, [](HDC dc) {
    Line(dc, RGB(0, 0, 0), 0, 5, 40, 5);
    Line(dc, RGB(0, 0, 0), 10, 0, 10, 30);
  }));
  ASSERT_EQ(grey.PixelFormat(), pf8bit);
  EXPECT_EQ(grey.Width(), 40);
  EXPECT_EQ(grey.Height(), 30);
  EXPECT_TRUE(grey.IsGrayScale());
  EXPECT_EQ(grey.PixelAddress(20, 5)[0], 0);
  EXPECT_EQ(grey.PixelAddress(10, 20)[0], 0);
  EXPECT_EQ(grey.PixelAddress(30, 20)[0], 255);

  const TLinearBitmap colours = Load(RecordEMF(40, 30, [](HDC dc) {
    Line(dc, RGB(255, 0, 0), 0, 5, 40, 5);
    Line(dc, RGB(0, 0, 255), 10, 0, 10, 30);
  }));
  ASSERT_EQ(colours.PixelFormat(), pf8bit);
  EXPECT_FALSE(colours.IsGrayScale());
  EXPECT_EQ(PaletteColor(colours, 20, 5), 0xFF0000u);
  EXPECT_EQ(PaletteColor(colours, 10, 20), 0x0000FFu);
  EXPECT_EQ(PaletteColor(colours, 30, 20), 0xFFFFFFu);
}

TEST(WMFLoader, SavesEnhancedOrPlaceableByExtensionAndReadsBackItsImage) {
  const TLinearBitmap image = Colourful(37, 21);
  for (const char* ext : {"emf", "Emf", "EMF"}) {
    const std::vector<uint8_t> emf = Save(image, ext);
    EXPECT_EQ(Get32(emf, 0), uint32_t(EMR_HEADER)) << ext;
    EXPECT_EQ(Get32(emf, 40), uint32_t(ENHMETA_SIGNATURE)) << ext;
  }
  const std::vector<uint8_t> wmf = Save(image, "wmf");
  EXPECT_EQ(Get32(wmf, 0), 0x9AC6CDD7u);

  for (const std::vector<uint8_t>& file : {Save(image, "EMF"), wmf}) {
    const TLinearBitmap back = Load(file);
    ASSERT_EQ(back.PixelFormat(), pf24bit);
    ASSERT_EQ(back.Width(), 37);
    ASSERT_EQ(back.Height(), 21);
    EXPECT_TRUE(SameImage(back, image));
  }
  // An 8-bit image comes back in its colours.
  TLinearBitmap indexed(8, 4, pf8bit);
  for (int32_t i = 0; i < indexed.Size(); ++i) indexed.Bits()[i] = uint8_t(i % 3);
  std::memset(indexed.Palette(), 0, PaletteSize);
  indexed.Palette()[2] = 200;  // entry 0 dark red
  indexed.Palette()[3 + 1] = 150;
  const TLinearBitmap back = Load(Save(indexed, "emf"));
  ASSERT_EQ(back.PixelFormat(), pf8bit);
  EXPECT_EQ(PaletteColor(back, 0, 0), 0xC80000u);
  EXPECT_EQ(PaletteColor(back, 1, 0), 0x009600u);
}

TEST(WMFLoader, ImpossibleHeadersRaiseBeforeAnythingIsAllocated) {
  const std::vector<uint8_t> wmf = Save(Pattern(6, 4, pf24bit), "wmf");
  auto placeable = [&wmf](int16_t Right, uint16_t Inch) {
    std::vector<uint8_t> f = wmf;
    f[10] = uint8_t(Right), f[11] = uint8_t(uint16_t(Right) >> 8);
    f[14] = uint8_t(Inch), f[15] = uint8_t(Inch >> 8);
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= uint16_t(f[2 * i] | f[2 * i + 1] << 8);
    f[20] = uint8_t(sum), f[21] = uint8_t(sum >> 8);
    return f;
  };
  std::vector<uint8_t> badSum = wmf;
  badSum[20] ^= 1;
  std::vector<uint8_t> noFrame = Save(Pattern(6, 4, pf24bit), "emf");
  std::memset(noFrame.data() + 24, 0, 16);
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Data;
    const char* Message;
  };
  const TCase cases[] = {
      {"zero units per inch", placeable(6, 0), "Invalid metafile size"},
      {"box of no width", placeable(0, 96), "Invalid metafile size"},
      {"absurd box", placeable(32767, 1), "Invalid metafile size"},
      {"checksum", badSum, "Metafile is not valid"},
      {"enhanced without frame", noFrame, "Invalid metafile size"},
      {"no metafile", {'B', 'M', 0, 0, 0, 0, 0, 0}, "Metafile is not valid"},
      {"empty", {}, "Metafile is not valid"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestStream s(c.Data);
    TLinearBitmap b(1, 1, pf8bit);
    EXPECT_THROW_MSG(TWMFLoader().LoadFromStream(s, "WMF", b), ELinearBitmap, c.Message);
    EXPECT_EQ(b.Width(), 1);
  }
  TTestStream s;
  EXPECT_THROW_MSG(TWMFLoader().SaveToStream(s, "WMF", TLinearBitmap()), ELinearBitmap, "Unsupported pixel format");
}

TEST(WMFLoader, ExtensionsFiltersAndRegistration) {
  const TWMFLoader loader;
  EXPECT_EQ(loader.BackgroundColor, 0xFFFFFFu);
  EXPECT_TRUE(loader.CanLoad("wmf"));
  EXPECT_TRUE(loader.CanSave("Emf"));
  EXPECT_FALSE(loader.CanLoad("WM"));
  EXPECT_EQ(loader.GetLoadFilter(), "Windows metafile (*.wmf,*.emf)|*.wmf;*.emf");
  EXPECT_EQ(loader.GetSaveFilter(), "Windows Enhanced metafile (*.emf)|*.emf|Windows metafile (*.wmf)|*.wmf");
  InitWMFLoader();
  const TTempDir dir;
  const TLinearBitmap b = Colourful(20, 20);
  b.SaveToFile(dir.Path("a.wmf"));
  TLinearBitmap back;
  back.LoadFromFile(dir.Path("a.wmf"));
  EXPECT_TRUE(SameImage(back, b));
  DoneWMFLoader();
}
