#include <gtest/gtest.h>
#include <windows.h>
#include <vfw.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "image/ImageTestUtil.h"
#include "win/AVICompr.h"

namespace {

std::vector<uint8_t> FrameDIB(int32_t W, int32_t H, uint8_t Seed) { return Pattern(W, H, pf24bit, Seed).SaveToDIB(); }

// What the AVI library reads back from the first video stream of a file.
struct TReadBack {
  AVISTREAMINFOA Info{};
  BITMAPINFOHEADER Format{};
  std::vector<uint8_t> FirstFrame;
};

TReadBack ReadBack(const std::string& Name) {
  TReadBack r;
  AVIFileInit();
  PAVIFILE file = nullptr;
  PAVISTREAM stream = nullptr;
  if (AVIFileOpenA(&file, Name.c_str(), OF_READ, nullptr) == 0 &&
      AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) == 0) {
    AVIStreamInfoA(stream, &r.Info, sizeof r.Info);
    LONG size = sizeof r.Format;
    AVIStreamReadFormat(stream, 0, &r.Format, &size);
    LONG bytes = 0;
    AVIStreamRead(stream, 0, 1, nullptr, 0, &bytes, nullptr);
    r.FirstFrame.resize(size_t(bytes));
    AVIStreamRead(stream, 0, 1, r.FirstFrame.data(), bytes, nullptr, nullptr);
  } else {
    ADD_FAILURE() << "no video stream in " << Name;
  }
  if (stream) AVIStreamRelease(stream);
  if (file) AVIFileRelease(file);
  AVIFileExit();
  return r;
}

// Writes Frames frames of W x H (seeds 1, 2, ...) through a new writer; every step must succeed.
void Export(const std::string& Name, TAVIOptions& Options, int32_t Frames) {
  TAVICompressor writer;
  ASSERT_EQ(writer.Open(Name, Options), 0);
  for (int32_t i = 0; i < Frames; ++i)
    ASSERT_EQ(writer.WriteFrame(FrameDIB(Options.Width, Options.Height, uint8_t(i + 1)).data()), 0);
  EXPECT_EQ(writer.Close(), 0);
}

// A video for the independent reader: the host runs ffprobe on every NAME.avi left in this
// folder after the test program and compares with NAME.expect (a Wine process can start a
// Unix program but neither wait for it nor read its output).
std::string ProbeVideo(const std::string& Name, const std::string& Expected) {
  std::string dir = GLIM_AVI_PROBE_DIR;
  std::replace(dir.begin(), dir.end(), '/', '\\');
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "\\" + Name + ".expect", std::ios::binary) << Expected;
  return dir + "\\" + Name + ".avi";
}

std::vector<std::string> FilesIn(const TTempDir& Dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Dir.Path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TAVIOptions Uncompressed(int32_t W, int32_t H) {
  TAVIOptions o;
  o.Width = W;
  o.Height = H;
  o.Compress = false;
  return o;
}

const std::vector<uint8_t> OldContent = {'o', 'l', 'd'};

}  // namespace

TEST(AVICompressor, Defaults) {
  TAVIOptions o;
  o.FourCC = "MJPG";
  o.Quality = 1;
  ResetAVIOptions(o);
  EXPECT_EQ(o.FourCC, "CVID");
  EXPECT_EQ(o.Quality, 5000);
  EXPECT_EQ(o.Flags, 6);
  EXPECT_EQ(FourCCFromString("MJPG"), mmioFOURCC('M', 'J', 'P', 'G'));
  EXPECT_EQ(FourCCFromString("DIB"), mmioFOURCC('D', 'I', 'B', ' '));
}

// Rows of 101 pixels are padded from 303 to 304 bytes; the frames are stored as given.
TEST(AVICompressor, WritesUncompressedFramesOverAnExistingFile) {
  const TTempDir dir;
  const std::string name = dir.Path("out.avi");
  WriteWholeFile(name, OldContent);
  TAVIOptions o = Uncompressed(101, 50);
  o.FrameRate = 7;
  o.ShowDialog = true;  // no dialog without compression
  Export(name, o, 3);
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"out.avi"});

  const TReadBack r = ReadBack(name);
  EXPECT_EQ(r.Info.fccType, streamtypeVIDEO);
  EXPECT_EQ(r.Info.dwRate, 7u);
  EXPECT_EQ(r.Info.dwScale, 1u);
  EXPECT_EQ(r.Info.dwLength, 3u);
  EXPECT_EQ(r.Format.biWidth, 101);
  EXPECT_EQ(r.Format.biHeight, 50);
  EXPECT_EQ(r.Format.biBitCount, 24);
  EXPECT_EQ(r.Format.biCompression, DWORD(BI_RGB));
  EXPECT_EQ(r.Format.biSizeImage, 304u * 50u);
  const std::vector<uint8_t> first = FrameDIB(101, 50, 1);
  EXPECT_EQ(r.FirstFrame, std::vector<uint8_t>(first.begin() + 40, first.end()));

  TAVIOptions p = Uncompressed(101, 50);
  p.FrameRate = 7;
  Export(ProbeVideo("uncompressed",
                    "codec_name=rawvideo\ncodec_type=video\nwidth=101\nheight=50\nr_frame_rate=7/1\nnb_read_frames=3\n"),
         p, 3);
}

// Refused before anything is made: no file appears, an existing one stays as it was, and
// Close then has nothing to do.
TEST(AVICompressor, RefusesBadOptions) {
  struct TCase {
    int32_t Width, Height, FrameRate;
  };
  const TCase cases[] = {{8, 8, 0}, {8, 8, -5}, {0, 8, 18}, {8, -1, 18}, {30000, 30000, 18}, {715827882, 1, 18}};
  for (const TCase& c : cases) {
    const TTempDir dir;
    const std::string name = dir.Path("out.avi");
    WriteWholeFile(name, OldContent);
    TAVIOptions o = Uncompressed(c.Width, c.Height);
    o.FrameRate = c.FrameRate;
    TAVICompressor writer;
    EXPECT_EQ(writer.Open(name, o), AVIERR_BADPARAM) << c.Width << " x " << c.Height << " at " << c.FrameRate;
    EXPECT_EQ(writer.WriteFrame(FrameDIB(8, 8, 1).data()), AVIERR_BADHANDLE);
    EXPECT_EQ(writer.Close(), 0);
    EXPECT_EQ(writer.Close(), 0);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"out.avi"});
    EXPECT_EQ(ReadWholeFile(name), OldContent);
  }
}

// A library call that fails (an unknown codec; a missing folder) leaves the existing file as
// it was and no temporary file behind.
TEST(AVICompressor, FailedOpenLeavesTheFolderAsItWas) {
  const TTempDir dir;
  const std::string name = dir.Path("out.avi");
  WriteWholeFile(name, OldContent);
  TAVIOptions o = Uncompressed(16, 8);
  o.Compress = true;
  o.ShowDialog = false;
  o.FourCC = "ZZZZ";
  TAVICompressor writer;
  const int32_t result = writer.Open(name, o);
  EXPECT_NE(result, 0);
  EXPECT_NE(result, -1);
  EXPECT_EQ(writer.Close(), 0);
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"out.avi"});
  EXPECT_EQ(ReadWholeFile(name), OldContent);

  TAVIOptions u = Uncompressed(16, 8);
  EXPECT_EQ(writer.Open(dir.Path("missing\\out.avi"), u), AVIERR_FILEOPEN);
  EXPECT_EQ(writer.Close(), 0);
}

// A frame of another size would make the library read beyond it.
TEST(AVICompressor, RefusesAFrameOfAnotherFormat) {
  const TTempDir dir;
  TAVIOptions o = Uncompressed(16, 8);
  TAVICompressor writer;
  ASSERT_EQ(writer.Open(dir.Path("out.avi"), o), 0);
  EXPECT_EQ(writer.WriteFrame(FrameDIB(16, 9, 1).data()), AVIERR_BADFORMAT);
  EXPECT_EQ(writer.WriteFrame(Pattern(16, 8, pf8bit).SaveToDIB().data()), AVIERR_BADFORMAT);
  EXPECT_EQ(writer.WriteFrame(nullptr), AVIERR_BADPARAM);
  EXPECT_EQ(writer.WriteFrame(FrameDIB(16, 8, 1).data()), 0);
  EXPECT_EQ(writer.Close(), 0);
  EXPECT_EQ(ReadBack(dir.Path("out.avi")).Info.dwLength, 1u);
}

// The library is initialised for the first living writer and finalised with the last: the
// second writer still works after the first has gone.
TEST(AVICompressor, WritersShareOneLibraryInitialisation) {
  ASSERT_EQ(AVIInstanceCount, 0);
  const TTempDir dir;
  auto first = std::make_unique<TAVICompressor>();
  EXPECT_EQ(AVIInstanceCount, 1);
  auto second = std::make_unique<TAVICompressor>();
  EXPECT_EQ(AVIInstanceCount, 2);
  first.reset();
  EXPECT_EQ(AVIInstanceCount, 1);
  TAVIOptions o = Uncompressed(8, 8);
  ASSERT_EQ(second->Open(dir.Path("out.avi"), o), 0);
  EXPECT_EQ(second->WriteFrame(FrameDIB(8, 8, 1).data()), 0);
  EXPECT_EQ(second->Close(), 0);
  second.reset();
  EXPECT_EQ(AVIInstanceCount, 0);
  EXPECT_EQ(ReadBack(dir.Path("out.avi")).Info.dwLength, 1u);
}

// A writer freed without Close leaves no file: the export closes what it wants to keep.
TEST(AVICompressor, UnclosedFileIsDiscarded) {
  const TTempDir dir;
  const std::string name = dir.Path("out.avi");
  WriteWholeFile(name, OldContent);
  {
    TAVIOptions o = Uncompressed(8, 8);
    TAVICompressor writer;
    ASSERT_EQ(writer.Open(name, o), 0);
    EXPECT_EQ(writer.WriteFrame(FrameDIB(8, 8, 1).data()), 0);
  }
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"out.avi"});
  EXPECT_EQ(ReadWholeFile(name), OldContent);
}
