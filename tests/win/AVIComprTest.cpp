#include <gtest/gtest.h>
#include <windows.h>
#include <vfw.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestUtil.h"
#include "WinTestUtil.h"
#include "image/ImageTestUtil.h"
#include "win/AVICompr.h"
#include "win/MJPEGCompressor.h"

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
void Export(const std::string& Name, TAVIOptions& O, int32_t Frames) {
  TAVICompressor writer;
  ASSERT_EQ(writer.Open(Name, O), 0);
  for (int32_t i = 0; i < Frames; ++i) ASSERT_EQ(writer.WriteFrame(FrameDIB(O.Width, O.Height, uint8_t(i + 1)).data()), 0);
  EXPECT_EQ(writer.Close(), 0);
  EXPECT_EQ(writer.Close(), 0);  // nothing left to do
}

// A video for the independent reader: the host runs ffprobe on every NAME.avi left in this
// folder after the test program and compares with NAME.expect (a Wine process can start a
// Unix program but neither wait for it nor read its output). Returns the video's name.
std::string ProbeVideo(const std::string& Name, const std::string& Codec, const TAVIOptions& O, int32_t Frames) {
  std::string dir = GLIM_AVI_PROBE_DIR;
  std::replace(dir.begin(), dir.end(), '/', '\\');
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "\\" + Name + ".expect", std::ios::binary)
      << "codec_name=" << Codec << "\ncodec_type=video\nwidth=" << O.Width << "\nheight=" << O.Height
      << "\nr_frame_rate=" << O.FrameRate << "/1\nnb_read_frames=" << Frames << "\n";
  return dir + "\\" + Name + ".avi";
}

std::vector<std::string> FilesIn(const TTempDir& Dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Dir.Path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TAVIOptions Options(int32_t W, int32_t H, int32_t FrameRate, bool Compress = true) {
  TAVIOptions o;
  o.Width = W;
  o.Height = H;
  o.FrameRate = FrameRate;
  o.Compress = Compress;
  return o;
}

TAVIOptions Uncompressed(int32_t W, int32_t H, int32_t FrameRate = 18) { return Options(W, H, FrameRate, false); }

// A folder with an existing target file, which a failure must leave as the only file there,
// as it was.
struct TExistingTarget {
  TExistingTarget() { WriteWholeFile(Name, Content); }
  bool Untouched() const { return FilesIn(Dir) == std::vector<std::string>{"out.avi"} && ReadWholeFile(Name) == Content; }
  const std::vector<uint8_t> Content = {'o', 'l', 'd'};
  const TTempDir Dir;
  const std::string Name = Dir.Path("out.avi");
};

struct TInstalledCompressor {
  TInstalledCompressor() { InitMJPEGCompressor(); }
  ~TInstalledCompressor() { DoneMJPEGCompressor(); }
};

// The codec dialog is modal inside Open: another thread finds it (a visible dialog of this
// process), chooses the entry of combo box 880 whose text holds Choice when one is given,
// and presses OK, or else Cancel.
class TCodecDialogDriver {
public:
  TCodecDialogDriver(std::wstring Choice, bool Accept)
      : choice_(std::move(Choice)), accept_(Accept), thread_([this] { Run(); }) {}
  ~TCodecDialogDriver() { Finish(); }
  // Waits for the driver; what the combo box listed (nothing when no dialog came up).
  std::vector<std::wstring> Finish() {
    if (thread_.joinable()) thread_.join();
    return entries_;
  }

private:
  void Run() {
    HWND dialog = WaitForOwnDialog(10000);
    if (!dialog) return;
    HWND combo = GetDlgItem(dialog, 880);
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::wstring text(size_t(SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
      SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
      text.resize(wcslen(text.c_str()));
      entries_.push_back(text);
      if (!choice_.empty() && text.find(choice_) != std::wstring::npos) {
        SendMessageW(combo, CB_SETCURSEL, WPARAM(i), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(880, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
      }
    }
    PostMessageW(dialog, WM_COMMAND, accept_ ? IDOK : IDCANCEL, 0);
  }
  std::wstring choice_;
  bool accept_;
  std::vector<std::wstring> entries_;
  std::thread thread_;
};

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
  const TExistingTarget target;
  const std::string& name = target.Name;
  TAVIOptions o = Uncompressed(101, 50, 7);
  o.ShowDialog = true;  // no dialog without compression
  Export(name, o, 3);
  EXPECT_EQ(FilesIn(target.Dir), std::vector<std::string>{"out.avi"});

  const TReadBack r = ReadBack(name);
  EXPECT_EQ(r.Info.fccType, streamtypeVIDEO);
  EXPECT_EQ(r.Info.fccHandler, comptypeDIB);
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

  TAVIOptions p = Uncompressed(101, 50, 7);
  Export(ProbeVideo("uncompressed", "rawvideo", p, 3), p, 3);
}

// Refused before anything is made: no file appears, an existing one stays as it was, and
// Close then has nothing to do.
TEST(AVICompressor, RefusesBadOptions) {
  struct TCase {
    int32_t Width, Height, FrameRate;
  };
  const TCase cases[] = {{8, 8, 0}, {8, 8, -5}, {0, 8, 18}, {8, -1, 18}, {30000, 30000, 18}, {715827882, 1, 18}};
  for (const TCase& c : cases) {
    const TExistingTarget target;
    const std::string& name = target.Name;
    TAVIOptions o = Uncompressed(c.Width, c.Height, c.FrameRate);
    TAVICompressor writer;
    EXPECT_EQ(writer.Open(name, o), AVIERR_BADPARAM) << c.Width << " x " << c.Height << " at " << c.FrameRate;
    EXPECT_EQ(writer.WriteFrame(FrameDIB(8, 8, 1).data()), AVIERR_BADHANDLE);
    EXPECT_EQ(writer.Close(), 0);
    EXPECT_EQ(writer.Close(), 0);
    EXPECT_TRUE(target.Untouched());
  }
}

// A library call that fails (an unknown codec; a missing folder) leaves the existing file as
// it was and no temporary file behind.
TEST(AVICompressor, FailedOpenLeavesTheFolderAsItWas) {
  const TExistingTarget target;
  const std::string& name = target.Name;
  TAVIOptions o = Options(16, 8, 18);
  o.ShowDialog = false;
  o.FourCC = "ZZZZ";
  TAVICompressor writer;
  const int32_t result = writer.Open(name, o);
  EXPECT_NE(result, 0);
  EXPECT_NE(result, -1);
  EXPECT_EQ(writer.Close(), 0);
  EXPECT_TRUE(target.Untouched());

  TAVIOptions u = Uncompressed(16, 8);
  EXPECT_EQ(writer.Open(target.Dir.Path("missing\\out.avi"), u), AVIERR_FILEOPEN);
  EXPECT_EQ(writer.Close(), 0);
}

// A target that cannot be replaced (another program has it open) stays as it was; the
// finished video goes with its temporary file, and Close says so.
TEST(AVICompressor, CloseReportsATargetThatCannotBeReplaced) {
  const TExistingTarget target;
  const std::string& name = target.Name;
  HANDLE held = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  TAVIOptions o = Uncompressed(8, 8);
  TAVICompressor writer;
  ASSERT_EQ(writer.Open(name, o), 0);
  EXPECT_EQ(writer.WriteFrame(FrameDIB(8, 8, 1).data()), 0);
  EXPECT_EQ(writer.Close(), AVIERR_FILEWRITE);
  EXPECT_EQ(writer.Close(), 0);
  CloseHandle(held);
  EXPECT_TRUE(target.Untouched());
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
  const TExistingTarget target;
  const std::string& name = target.Name;
  {
    TAVIOptions o = Uncompressed(8, 8);
    TAVICompressor writer;
    ASSERT_EQ(writer.Open(name, o), 0);
    EXPECT_EQ(writer.WriteFrame(FrameDIB(8, 8, 1).data()), 0);
  }
  EXPECT_TRUE(target.Untouched());
}

// Cancelling keeps an existing file as it was and leaves no other.
TEST(AVICompressor, CancelledCodecDialogLeavesTheFile) {
  const TExistingTarget target;
  const std::string& name = target.Name;
  TAVIOptions o = Options(16, 8, 18);
  TAVICompressor writer;
  TCodecDialogDriver driver(L"", false);
  EXPECT_EQ(writer.Open(name, o), -1);
  EXPECT_FALSE(driver.Finish().empty());
  EXPECT_EQ(writer.Close(), 0);
  EXPECT_TRUE(target.Untouched());
  EXPECT_EQ(o.FourCC, "CVID");
}

#ifdef GLIM_HAVE_JPEG
// Chosen by its code, without the dialog: every frame decodes in the independent reader.
TEST(AVICompressor, WritesMotionJPEG) {
  const TInstalledCompressor installed;
  TAVIOptions o = Options(64, 48, 25);
  o.FourCC = "MJPG";
  o.ShowDialog = false;
  Export(ProbeVideo("mjpg", "mjpeg", o, 5), o, 5);
}

// The dialog offers the compressor; what the user chose comes back in the options, and the
// file is written with it. (Wine's dialog returns only the codec: quality, key frames and data
// rate come back as they went in; the writer's own flag stays inside it.)
TEST(AVICompressor, CodecChosenInTheDialog) {
  const TInstalledCompressor installed;
  TAVIOptions o = Options(32, 24, 10);
  const std::string name = ProbeVideo("chosen", "mjpeg", o, 4);
  TAVICompressor writer;
  TCodecDialogDriver driver(L"Motion JPEG", true);
  ASSERT_EQ(writer.Open(name, o), 0);
  const std::vector<std::wstring> entries = driver.Finish();
  EXPECT_NE(std::find(entries.begin(), entries.end(), L"Motion JPEG"), entries.end());
  EXPECT_EQ(o.FourCC, "MJPG");
  EXPECT_EQ(o.Quality, 5000);
  EXPECT_EQ(o.KeyFrameEvery, 18);
  EXPECT_EQ(o.BytesPerSecond, 153600);
  EXPECT_EQ(o.Flags, 6);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(writer.WriteFrame(FrameDIB(32, 24, uint8_t(i)).data()), 0);
  EXPECT_EQ(writer.Close(), 0);
  const TReadBack r = ReadBack(name);
  EXPECT_EQ(r.Info.fccHandler, MJPEGFourCC);  // not the code asked for before the choice
  EXPECT_EQ(r.Format.biCompression, MJPEGFourCC);
}
#endif
