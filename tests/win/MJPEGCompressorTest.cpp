#include <gtest/gtest.h>
#include <windows.h>
#include <vfw.h>

#include <vector>

#include "JPEGLoader.h"
#include "formats/FormatTestUtil.h"
#include "formats/JPEGTestUtil.h"
#include "win/MJPEGCompressor.h"

#ifdef GLIM_HAVE_JPEG
namespace {

struct TInstalledCompressor {
  TInstalledCompressor() { InitMJPEGCompressor(); }
  ~TInstalledCompressor() { DoneMJPEGCompressor(); }
};

BITMAPINFOHEADER FrameHeader(int32_t W, int32_t H, WORD Bits = 24) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = W;
  h.biHeight = H;
  h.biPlanes = 1;
  h.biBitCount = Bits;
  h.biCompression = BI_RGB;
  h.biSizeImage = DWORD((W * Bits / 8 + 3) & ~3) * DWORD(H < 0 ? -H : H);
  return h;
}

// One frame through the installed compressor, as the AVI library drives it.
struct TCompressed {
  std::vector<uint8_t> JPEG;
  DWORD Flags = 0;
};

TCompressed CompressFrame(const TLinearBitmap& Image, DWORD Quality) {
  TCompressed r;
  HIC hic = ICOpen(ICTYPE_VIDEO, MJPEGFourCC, ICMODE_COMPRESS);
  if (!hic) {
    ADD_FAILURE() << "the compressor does not open";
    return r;
  }
  std::vector<uint8_t> dib = Image.SaveToDIB();
  auto* in = reinterpret_cast<BITMAPINFO*>(dib.data());
  BITMAPINFOHEADER out{};
  EXPECT_EQ(ICCompressGetFormatSize(hic, in), LRESULT(sizeof out));
  EXPECT_EQ(ICCompressGetFormat(hic, in, &out), ICERR_OK);
  EXPECT_EQ(out.biCompression, MJPEGFourCC);
  EXPECT_EQ(ICCompressQuery(hic, in, &out), ICERR_OK);
  std::vector<uint8_t> buffer(ICCompressGetSize(hic, in, &out));
  EXPECT_EQ(ICCompressBegin(hic, in, &out), ICERR_OK);
  DWORD ckid = 0;
  EXPECT_EQ(ICCompress(hic, 0, &out, buffer.data(), &in->bmiHeader, dib.data() + sizeof out, &ckid, &r.Flags, 0, 0,
                       Quality, nullptr, nullptr),
            ICERR_OK);
  EXPECT_EQ(ICCompressEnd(hic), ICERR_OK);
  ICClose(hic);
  EXPECT_LE(out.biSizeImage, buffer.size());
  r.JPEG.assign(buffer.begin(), buffer.begin() + out.biSizeImage);
  return r;
}

// The markers of a JPEG up to its first scan.
std::vector<uint8_t> Markers(const std::vector<uint8_t>& J) {
  std::vector<uint8_t> m;
  for (size_t i = 2; i + 4 <= J.size() && J[i] == 0xFF;) {
    m.push_back(J[i + 1]);
    if (J[i + 1] == 0xDA) break;
    i += 2 + size_t(J[i + 2] << 8 | J[i + 3]);
  }
  return m;
}

bool Has(const std::vector<uint8_t>& V, uint8_t X) { return std::find(V.begin(), V.end(), X) != V.end(); }

}  // namespace

TEST(MJPEGCompressor, QualityMapping) {
  const struct {
    uint32_t Codec;
    int32_t JPEG;
  } cases[] = {{0, 1}, {100, 2}, {5000, 51}, {7500, 75}, {10000, 100}, {20000, 100}, {uint32_t(ICQUALITY_DEFAULT), 75}};
  for (const auto& c : cases) EXPECT_EQ(JPEGQualityOf(c.Codec), c.JPEG) << c.Codec;
}

// Every frame is a key frame, a whole baseline JPEG with its tables, whose rows come out in
// the image's order (the DIB's are bottom-up); more quality costs bytes and brings it closer.
TEST(MJPEGCompressor, FrameDecodesToTheOriginal) {
  const TInstalledCompressor installed;
  const TLinearBitmap image = Photo(101, 50);
  const TCompressed fine = CompressFrame(image, 9500);
  const TCompressed coarse = CompressFrame(image, 500);
  ASSERT_GE(fine.JPEG.size(), 4u);
  EXPECT_EQ(fine.Flags, DWORD(AVIIF_KEYFRAME));
  EXPECT_EQ(fine.JPEG[0], 0xFF);
  EXPECT_EQ(fine.JPEG[1], 0xD8);
  const std::vector<uint8_t> markers = Markers(fine.JPEG);
  EXPECT_TRUE(Has(markers, 0xC0)) << "baseline frame";
  EXPECT_TRUE(Has(markers, 0xC4)) << "Huffman tables";
  EXPECT_TRUE(Has(markers, 0xDB)) << "quantisation tables";
  EXPECT_LT(coarse.JPEG.size(), fine.JPEG.size());

  const TLinearBitmap back = LoadWith<TJPEGLoader>(fine.JPEG, "JPG");
  ASSERT_EQ(back.Width(), 101);
  ASSERT_EQ(back.Height(), 50);
  ASSERT_EQ(back.PixelFormat(), pf24bit);
  const double fineError = MeanError(image, back);
  EXPECT_LT(fineError, 2.0);
  EXPECT_LT(fineError, MeanError(image, LoadWith<TJPEGLoader>(coarse.JPEG, "JPG")));
}

// Only uncompressed 24-bit bottom-up frames go in; the compressor is no decompressor.
TEST(MJPEGCompressor, RefusesOtherFormats) {
  const TInstalledCompressor installed;
  HIC hic = ICOpen(ICTYPE_VIDEO, MJPEGFourCC, ICMODE_COMPRESS);
  ASSERT_NE(hic, nullptr);
  BITMAPINFOHEADER good = FrameHeader(16, 8);
  BITMAPINFOHEADER bad[] = {FrameHeader(16, 8, 8), FrameHeader(16, 8, 32), FrameHeader(16, -8), FrameHeader(0, 8),
                            FrameHeader(100000, 100000), good};
  bad[5].biCompression = BI_RLE8;
  EXPECT_EQ(ICCompressQuery(hic, &good, nullptr), ICERR_OK);
  for (BITMAPINFOHEADER& h : bad) {
    EXPECT_EQ(ICCompressQuery(hic, &h, nullptr), ICERR_BADFORMAT) << h.biWidth << " " << h.biHeight << " " << h.biBitCount;
    EXPECT_EQ(ICCompressGetSize(hic, &h, nullptr), 0u);
  }
  BITMAPINFOHEADER out{};
  ICCompressGetFormat(hic, &good, &out);
  EXPECT_EQ(ICDecompressQuery(hic, &out, &good), ICERR_BADFORMAT);
  ICINFO info{};
  EXPECT_EQ(ICGetInfo(hic, &info, sizeof info), LRESULT(sizeof info));
  EXPECT_EQ(info.fccHandler, MJPEGFourCC);
  EXPECT_STREQ(info.szDescription, L"Motion JPEG");
  ICClose(hic);
}

TEST(MJPEGCompressor, InstalledForTheProcessOnly) {
  EXPECT_EQ(ICOpen(ICTYPE_VIDEO, MJPEGFourCC, ICMODE_COMPRESS), nullptr);
  {
    const TInstalledCompressor installed;
    InitMJPEGCompressor();  // again: nothing
    HIC hic = ICOpen(ICTYPE_VIDEO, MJPEGFourCC, ICMODE_COMPRESS);
    EXPECT_NE(hic, nullptr);
    if (hic) ICClose(hic);
  }
  EXPECT_EQ(ICOpen(ICTYPE_VIDEO, MJPEGFourCC, ICMODE_COMPRESS), nullptr);
}
#endif
