#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "JPEGLoader.h"
#include "TestUtil.h"
#include "formats/FormatTestUtil.h"
#include "formats/JPEGTestUtil.h"
#include "image/ImageTestStream.h"
#include "image/ImageTestUtil.h"

#ifdef GLIM_HAVE_JPEG
namespace {

std::vector<uint8_t> Save(const TLinearBitmap& Bitmap) { return SaveWith<TJPEGLoader>(Bitmap, "JPG"); }

TLinearBitmap Load(const std::vector<uint8_t>& Bytes) { return LoadWith<TJPEGLoader>(Bytes, "JPG"); }

// The start-of-frame marker and the component count it declares.
struct TFrame {
  uint8_t Marker = 0;
  int Components = 0;
};

TFrame ReadFrame(const std::vector<uint8_t>& J) {
  for (size_t i = 2; i + 9 < J.size();) {
    if (J[i] != 0xFF) return {};
    const uint8_t m = J[i + 1];
    if (m >= 0xC0 && m <= 0xC2) return {m, J[i + 9]};
    i += 2 + size_t(J[i + 2] << 8 | J[i + 3]);
  }
  return {};
}

class TFailingStream : public TBaseStream {
public:
  TFailingStream() { CanRead = CanWrite = true; }
  int32_t Read(void*, int32_t) override { throw EInOutError("disk gone"); }
  int32_t Write(const void*, int32_t) override { throw EInOutError("disk full"); }
  int32_t Available() override { return 1; }
};

}  // namespace

TEST(JPEGLoader, PhotosRoundTripAsBaselineColourWithinATolerance) {
  const TLinearBitmap photo = Photo(67, 45);
  const std::vector<uint8_t> jpeg = Save(photo);
  EXPECT_EQ(ReadFrame(jpeg).Marker, 0xC0);  // baseline
  EXPECT_EQ(ReadFrame(jpeg).Components, 3);
  const TLinearBitmap back = Load(jpeg);
  ASSERT_EQ(back.PixelFormat(), pf24bit);
  ASSERT_EQ(back.Width(), 67);
  ASSERT_EQ(back.Height(), 45);
  EXPECT_LT(MeanError(back, photo), 2.0);
}

TEST(JPEGLoader, GreyImagesGoOutAsOneComponentAndComeBackAs8BitGrey) {
  TLinearBitmap grey(40, 24, pf8bit);
  for (int32_t i = 0; i < grey.Size(); ++i) grey.Bits()[i] = uint8_t(i % 40 * 6);
  TLinearBitmap greyRGB(grey);
  greyRGB.ChangePixelFormat(pf24bit);
  for (const TLinearBitmap* b : {&grey, &greyRGB}) {
    const std::vector<uint8_t> jpeg = Save(*b);
    EXPECT_EQ(ReadFrame(jpeg).Components, 1);
    const TLinearBitmap back = Load(jpeg);
    ASSERT_EQ(back.PixelFormat(), pf8bit);
    EXPECT_EQ(std::memcmp(back.Palette(), GrayPalette.data(), PaletteSize), 0);
    EXPECT_LT(MeanError(back, grey), 2.0);
  }
  // A palette image of colours is written in those colours.
  TLinearBitmap palette(16, 8, pf8bit);
  for (int i = 0; i < PaletteSize; i += 3) palette.Palette()[i] = 255;  // all blue
  for (int32_t i = 0; i < palette.Size(); ++i) palette.Bits()[i] = uint8_t(i);
  const std::vector<uint8_t> jpeg = Save(palette);
  EXPECT_EQ(ReadFrame(jpeg).Components, 3);
  const TLinearBitmap back = Load(jpeg);
  ASSERT_EQ(back.PixelFormat(), pf24bit);
  EXPECT_GT(back.Bits()[0], 240);
}

TEST(JPEGLoader, LibraryErrorsRaiseWithItsMessageAndLeaveTheBitmap) {
  const std::vector<uint8_t> good = Save(Photo(128, 128));
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Data;
    const char* Message;
  };
  std::vector<uint8_t> noWidth = good;
  for (size_t i = 2; i + 9 < noWidth.size(); i += 2 + size_t(noWidth[i + 2] << 8 | noWidth[i + 3])) {
    if (noWidth[i + 1] == 0xC0) {
      noWidth[i + 7] = noWidth[i + 8] = 0;
      break;
    }
  }
  const TCase cases[] = {
      {"not a JPEG", {'B', 'M', 1, 2, 3}, "Not a JPEG file: starts with 0x42 0x4d"},
      {"empty", {}, "Empty input file"},
      {"zero width", noWidth, "Empty JPEG image (DNL not supported)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestStream s(c.Data);
    TLinearBitmap b(2, 2, pf8bit);
    EXPECT_THROW_MSG(TJPEGLoader().LoadFromStream(s, "JPG", b), EJPEGError, c.Message);
    EXPECT_EQ(b.Width(), 2);
  }
  // A file cut short keeps what was decoded, as libjpeg's own file reader does.
  const TLinearBitmap cut = Load(std::vector<uint8_t>(good.begin(), good.end() - ptrdiff_t(good.size() / 3)));
  EXPECT_EQ(cut.Width(), 128);
}

TEST(JPEGLoader, StreamErrorsPassThroughAndOnlyImageFormatsAreWritten) {
  TFailingStream failing;
  TLinearBitmap b;
  EXPECT_THROW_MSG(TJPEGLoader().LoadFromStream(failing, "JPG", b), EInOutError, "disk gone");
  EXPECT_THROW_MSG(TJPEGLoader().SaveToStream(failing, "JPG", Photo(8, 8)), EInOutError, "disk full");
  TTestStream s;
  for (TPixelFormat f : {pf16bit, pf32bit}) {
    EXPECT_THROW_MSG(TJPEGLoader().SaveToStream(s, "JPG", TLinearBitmap(4, 4, f)), ELinearBitmap,
                     "Unsupported pixel format");
  }
  EXPECT_TRUE(s.Data.empty());
}
#endif

TEST(JPEGLoader, ExtensionsAndFilters) {
  const TJPEGLoader loader;
  EXPECT_TRUE(loader.CanLoad("jpe"));
  EXPECT_FALSE(loader.CanSave("JPE"));
  EXPECT_TRUE(loader.CanSave("jpeg"));
  EXPECT_FALSE(loader.CanLoad("JP"));
  EXPECT_EQ(loader.GetLoadFilter(), "Joint Picture Expert Group (*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe");
  EXPECT_EQ(loader.GetSaveFilter(), "Joint Picture Expert Group (*.jpg)|*.jpg");
}

#ifdef GLIM_HAVE_JPEG
TEST(JPEGLoader, RegisteredForFiles) {
  InitJPEGLoader();
  const TTempDir dir;
  Photo(20, 10).SaveToFile(dir.Path("a.jpeg"));
  TLinearBitmap back;
  back.LoadFromFile(dir.Path("a.jpeg"));
  EXPECT_EQ(back.Width(), 20);
  DoneJPEGLoader();
  EXPECT_THROW(back.LoadFromFile(dir.Path("a.jpeg")), EUnsupportedFileFormat);
}
#endif
