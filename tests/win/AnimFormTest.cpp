// The animation window under Wine: a real morph played, looped and stepped through with
// its pixels read back from the window, exports to numbered files through a test saver
// and to video writers, and the export settings window.
#include <gtest/gtest.h>
#include <windows.h>
#include <vfw.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "BitmapLoaders.h"
#include "FileUtils.h"
#include "Format.h"
#include "GIFExtensions.h"
#include "GIFImage.h"
#include "Rounding.h"
#include "TestUtil.h"
#include "TrekantG.h"
#include "WinTestUtil.h"
#include "win/AVISetup.h"
#include "win/RunAnim.h"

namespace {

constexpr int32_t W = 64, H = 48;

// 0x00RRGGBB of the two source images at (X, Y).
uint32_t Color1(int32_t X, int32_t Y) { return uint32_t(4 * X) << 16 | uint32_t(5 * Y) << 8 | 40; }
uint32_t Color2(int32_t X, int32_t Y) { return 200u << 16 | uint32_t(3 * X) << 8 | uint32_t(250 - 4 * Y); }

void FillImage(TLinearBitmap& Image, uint32_t (*Color)(int32_t, int32_t)) {
  for (int32_t y = 0; y < Image.Height(); ++y)
    for (int32_t x = 0; x < Image.Width(); ++x) {
      uint8_t* p = Image.PixelAddress(x, y);
      const uint32_t c = Color(x, y);
      p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
    }
}

// The colour of frame F of L at (X, Y): both images are sampled in place (the pairs of
// both images coincide), mixed by the frame index.
uint32_t Blend(int32_t X, int32_t Y, int32_t F, int32_t L) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const double p1 = (Color1(X, Y) >> shift) & 0xFF, p2 = (Color2(X, Y) >> shift) & 0xFF;
    out |= uint32_t(RoundHalfEven((p2 * (L - F) + p1 * F) / L)) << shift;
  }
  return out;
}

// Numbered frames of the test image format: width, height, then blue, green, red.
class TTestSaver : public TBitmapLoader {
public:
  std::string GetLoadFilter() const override { return {}; }
  std::string GetSaveFilter() const override { return "Test frames (*.gtf;*.gif)|*.gtf;*.gif"; }
  void SaveToFile(const std::string& FileName, const std::string&, const TLinearBitmap& Bitmap) const override {
    Saved.push_back(FileName.substr(FileName.rfind('\\') + 1));
    Formats.push_back(Bitmap.PixelFormat());
    std::vector<uint8_t> d = {uint8_t(Bitmap.Width()), uint8_t(Bitmap.Height())};
    for (int32_t y = 0; y < Bitmap.Height(); ++y)
      for (int32_t x = 0; x < Bitmap.Width(); ++x) {
        const uint8_t* p = Bitmap.PixelAddress(x, y);
        if (Bitmap.PixelSize() == 1)
          d.insert(d.end(), {p[0], p[0], p[0]});
        else
          d.insert(d.end(), {p[0], p[1], p[2]});
      }
    WriteWholeFile(FileName, d);
  }
  mutable std::vector<std::string> Saved;
  mutable std::vector<TPixelFormat> Formats;
};

uint32_t SavedPixel(const std::vector<uint8_t>& File, int32_t X, int32_t Y) {
  const uint8_t* p = File.data() + 2 + (size_t(Y) * File[0] + X) * 3;
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// What a video writer of the test was given.
struct TWriterLog {
  int32_t OpenResult = 0, CloseResult = 0;
  int32_t RefuseFrame = -1;  // WriteFrame fails from this frame on
  TAVIOptions Options;
  std::string FileName;
  int32_t Frames = 0, Closes = 0;
  BITMAPINFOHEADER Header{};
  std::vector<uint8_t> FirstPixels;  // of the first frame, rows bottom-up as in the DIB
};

class TFakeWriter : public TAVICompressor {
public:
  explicit TFakeWriter(TWriterLog& Log) : log_(Log) {}
  int32_t Open(const std::string& FileName, TAVIOptions& Options) override {
    log_.FileName = FileName;
    log_.Options = Options;
    return log_.OpenResult;
  }
  int32_t WriteFrame(const void* DIB) override {
    if (log_.RefuseFrame >= 0 && log_.Frames >= log_.RefuseFrame) return 1;
    std::memcpy(&log_.Header, DIB, sizeof log_.Header);
    if (log_.Frames++ == 0) {
      const uint8_t* bits = static_cast<const uint8_t*>(DIB) + sizeof(BITMAPINFOHEADER);
      const size_t size = size_t((log_.Header.biWidth * 3 + 3) & ~3) * size_t(log_.Header.biHeight);
      log_.FirstPixels.assign(bits, bits + size);
    }
    return 0;
  }
  int32_t Close() override {
    ++log_.Closes;
    return log_.CloseResult;
  }

private:
  TWriterLog& log_;
};

// The real writer, uncompressed: no codec compresses 24-bit frames under Wine.
class TUncompressedWriter : public TAVICompressor {
public:
  int32_t Open(const std::string& FileName, TAVIOptions& Options) override {
    Options.Compress = false;
    return TAVICompressor::Open(FileName, Options);
  }
};

class AnimFormTest : public testing::Test {
protected:
  static void SetUpTestSuite() { StartVcl(); }
  void SetUp() override {
    Form = NewForm<TAnimForm>();
    Setup = NewForm<TAVISetupForm>();
    RegisterBitmapLoader(Saver);
    InitAnimation(Anim);
    Anim.Frames = 8;
    Anim.AnimationType = atMorph21;
    for (auto [x, y] : {std::pair{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}, {W / 2, H / 3}})
      AddPoint(Anim, x, y);
    Triangulate(Anim.Points.get(), Anim.PointCount, Anim.Triangles.get(), Anim.TriangleCount);
    Image1.Allocate(W, H, pf24bit);
    Image2.Allocate(W, H, pf24bit);
    FillImage(Image1, Color1);
    FillImage(Image2, Color2);
    Form->OnFrameShown = [this](TComponent&) {
      Shown.push_back(Form->CurrentFrame);
      if (OnFrame) OnFrame();
    };
  }
  void TearDown() override {
    BitmapLoaders().Remove(Saver);
    FreeAnimation(Anim);
  }
  // The shown frame's pixel at (X, Y) of the frame.
  uint32_t ViewPixel(int32_t X, int32_t Y, int32_t Top) { return TWindowPixels(Form->Handle(), false).At(X, Y + Top); }
  // An export whose save dialog is answered with Name and filter index Filter.
  void Export(const std::string& Name, int32_t Filter) {
    Form->SaveDialog->FilterIndex = Filter;
    ChooseFileOnShow(*Form->SaveDialog, Name);
    Form->RunAnimation(Anim, Image1, Image2, true, true);
  }
  void UseFakeWriter() {
    Form->NewVideoWriter = [this] { return std::make_unique<TFakeWriter>(Log); };
  }
  // Answers the export settings with OK.
  void AcceptSettings(TModalDriver& Driver, bool MakeLoop = false) {
    Driver.Then([MakeLoop](TForm& f) {
      auto& s = dynamic_cast<TAVISetupForm&>(f);
      s.MakeLoop->SetChecked(MakeLoop);
      s.Button1->Click();
    });
  }
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Dir.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TComponentPtr<TAnimForm> Form;
  TComponentPtr<TAVISetupForm> Setup;
  TTestSaver Saver;
  TAnimationDef Anim;
  TLinearBitmap Image1, Image2;
  std::vector<int32_t> Shown;
  std::function<void()> OnFrame;
  TWriterLog Log;
  TTempDir Dir;
};

std::vector<int32_t> Range(int32_t From, int32_t To) {
  std::vector<int32_t> v;
  for (int32_t f = From; f != To + (To >= From ? 1 : -1); f += To >= From ? 1 : -1) v.push_back(f);
  return v;
}

TEST_F(AnimFormTest, PlaysOnceThenAgainThenBackAndForthWithTheRenderedFrames) {
  std::vector<uint32_t> seen;  // the centre pixel of every shown frame
  const int32_t top = Form->Panel1->Height();
  OnFrame = [&] {
    seen.push_back(ViewPixel(20, 30, top));
    if (Shown.size() == 8 || Shown.size() == 16) RunLater(150, [&] { PressKey(*Form, Shown.size() == 8 ? VK_SPACE : VK_F5); });
    if (Shown.size() == 36) PressKey(*Form, VK_ESCAPE);
  };
  Form->RunAnimation(Anim, Image1, Image2, true, false);
  std::vector<int32_t> expected = Range(0, 7);  // the automatic play
  for (int32_t f : Range(0, 7)) expected.push_back(f);  // Space: again from 0
  for (int32_t f : Range(0, 7)) expected.push_back(f);  // F5: back and forth
  for (int32_t f : Range(6, 0)) expected.push_back(f);
  for (int32_t f : Range(1, 5)) expected.push_back(f);
  ASSERT_GE(Shown.size(), 36u);
  Shown.resize(36);
  EXPECT_EQ(Shown, (std::vector<int32_t>(expected.begin(), expected.begin() + 36)));
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(seen[i], Blend(20, 30, int32_t(i), 7)) << i;
  EXPECT_EQ(seen[0], Color2(20, 30));
  EXPECT_EQ(seen[7], Color1(20, 30));
  EXPECT_FALSE(Form->Running());
  EXPECT_FALSE(Form->Visible());
  EXPECT_EQ(Form->LastRendered(), -1);  // the run's bitmaps are gone
}

TEST_F(AnimFormTest, TestModeStepsWithTheTrackBarAndEscapeCloses) {
  TModalDriver driver;
  int32_t startPosition = -1;
  std::vector<uint32_t> pixels;
  driver.Then([&](TForm&) {
    startPosition = Form->TrackBar->Position();
    for (int32_t position : {0, 99, 50}) {
      Form->TrackBar->SetPosition(position);
      PumpFor(60);
      pixels.push_back(ViewPixel(20, 30, 0));
    }
    EXPECT_EQ(Form->CurrentFrame, 49);
    Form->TrackBar->SetFocus();
    PressKey(*Form, VK_ESCAPE);
  });
  Form->RunAnimation(Anim, Image1, Image2, false, false);
  EXPECT_EQ(startPosition, 99);  // type 1 starts at frame 0
  ASSERT_EQ(pixels.size(), 3u);
  EXPECT_EQ(pixels[0], Color1(20, 30));  // the left end: frame 99, image 1 alone
  EXPECT_EQ(pixels[1], Color2(20, 30));
  EXPECT_EQ(pixels[2], Blend(20, 30, 49, 99));
  EXPECT_TRUE(Shown.empty());  // nothing plays in test mode
}

TEST_F(AnimFormTest, NumberedExportWritesEveryFrameOnceInPlayOrder) {
  Anim.Frames = 11;
  Anim.AnimationType = atMorph12;  // plays from image 1: frame 10 is written first
  int32_t nested = 0;
  OnFrame = [&] {
    if (Shown.size() != 1) return;
    // A late first tick, a play key and the main window's run command change nothing.
    Form->TimerRun(*Form);
    Form->PlayAnim(*Form->PlayBtn);
    Form->RunAnimation(Anim, Image1, Image2, true, false);
    nested = int32_t(Shown.size());
    EXPECT_TRUE(Form->Running());
  };
  Export(Dir.Path("morph.gtf"), 2);
  EXPECT_EQ(nested, 1);
  std::vector<std::string> expected;
  for (int32_t n = 0; n <= 10; ++n) expected.push_back(Format("morph%02d.gtf", n));
  EXPECT_EQ(Saver.Saved, expected);
  EXPECT_EQ(Files(), expected);
  EXPECT_EQ(Shown, Range(10, 0));
  EXPECT_EQ(Form->FramesWritten, 11);
  for (int32_t n : {0, 4, 10}) {
    const std::vector<uint8_t> file = ReadWholeFile(Dir.Path(expected[size_t(n)]));
    ASSERT_EQ(file[0], W);
    EXPECT_EQ(SavedPixel(file, 20, 30), Blend(20, 30, 10 - n, 10)) << n;
  }
  EXPECT_EQ(Form->Label1->Caption(), "Writing frame 11...");
  EXPECT_TRUE(Form->SaveDialog->Options & ofOverwritePrompt);
}

TEST_F(AnimFormTest, GreyMorphShowsAndSavesGreyFrames) {
  for (TLinearBitmap* image : {&Image1, &Image2}) {
    image->Allocate(W, H, pf8bit);
    std::memcpy(image->Palette(), GrayPalette.data(), GrayPalette.size());
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) *image->PixelAddress(x, y) = uint8_t(image == &Image1 ? 3 * x + y : 250 - 2 * x - y);
  }
  auto blend = [&](int32_t F) {
    const double p1 = *Image1.PixelAddress(20, 30), p2 = *Image2.PixelAddress(20, 30);
    return uint32_t(RoundHalfEven((p2 * (7 - F) + p1 * F) / 7)) * 0x010101u;
  };
  std::vector<uint32_t> shown;
  OnFrame = [&] { shown.push_back(ViewPixel(20, 30, Form->Panel1->Height())); };
  Export(Dir.Path("grey.gtf"), 2);
  ASSERT_EQ(Saver.Saved.size(), 8u);
  EXPECT_EQ(Saver.Formats, std::vector<TPixelFormat>(8, pf8bit));
  for (int32_t f : {0, 3, 7}) {
    EXPECT_EQ(shown[size_t(f)], blend(f)) << f;
    EXPECT_EQ(SavedPixel(ReadWholeFile(Dir.Path(Format("grey%d.gtf", f))), 20, 30), blend(f)) << f;
  }
  EXPECT_EQ(shown[7], 90u * 0x010101u);  // image 1 itself: 3 * 20 + 30
}

TEST_F(AnimFormTest, AntialiasedMorphKeepsExactEndFrames) {
  Anim.Antialiasing = true;
  Export(Dir.Path("smooth.gtf"), 2);
  ASSERT_EQ(Saver.Saved.size(), 8u);
  for (int32_t f : {0, 4, 7}) {
    const std::vector<uint8_t> file = ReadWholeFile(Dir.Path(Format("smooth%d.gtf", f)));
    ASSERT_EQ(file[0], W);
    ASSERT_EQ(file[1], H);
    const uint32_t got = SavedPixel(file, 20, 30), want = Blend(20, 30, f, 7);
    if (f != 4) {
      EXPECT_EQ(got, want) << f;  // the end frames are the images themselves
    } else {
      // Rendered at twice the size and reduced: close to the plain mix.
      for (int shift : {0, 8, 16}) EXPECT_NEAR(int32_t(got >> shift & 0xFF), int32_t(want >> shift & 0xFF), 8);
    }
  }
}

// A ".gif" name without the video filter writes one animated GIF, also when a saver of
// single GIF images exists: grey images give grey frames whatever "Global palette" says,
// colour ones one global palette of both images or a table per frame.
TEST_F(AnimFormTest, GifNameWithoutTheVideoFilterWritesAnAnimatedGIF) {
  const struct {
    bool Grey, Global, Loop;
  } cases[] = {{false, false, false}, {false, true, true}, {true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Grey << c.Global << c.Loop);
    for (const std::string& f : Files()) std::filesystem::remove(Dir.Path(f));
    const std::string name = Dir.Path("clip.gif");
    if (c.Grey)
      for (TLinearBitmap* image : {&Image1, &Image2})
        for (int32_t i = 0; i < image->Size(); i += 3)
          image->Bits()[i + 1] = image->Bits()[i + 2] = image->Bits()[i];
    TModalDriver driver;
    driver.Then([&c](TForm& f) {
      auto& s = dynamic_cast<TAVISetupForm&>(f);
      s.MakeLoop->SetChecked(c.Loop);
      s.OptimizePalBox->SetChecked(c.Global);
      s.Button1->Click();
    });
    Export(name, 2);
    EXPECT_TRUE(Saver.Saved.empty());
    EXPECT_EQ(Files(), std::vector<std::string>{"clip.gif"});
    EXPECT_EQ(Form->FramesWritten, ExportFrameCount(Anim.Frames, c.Loop));
    TGIFImage gif;
    gif.LoadFromFile(name);
    ASSERT_EQ(gif.Images.Count(), Form->FramesWritten);
    EXPECT_EQ(gif.Width(), W);
    // One global table merged from the frames', or a table per frame.
    EXPECT_EQ(gif.Header.ColorMap.Count() > 0, c.Grey || c.Global);
    EXPECT_LE(gif.Header.ColorMap.Count(), 256);
    for (int32_t i = 0; i < gif.Images.Count(); ++i) {
      TGIFSubImage& f = *gif.Images.Images(i);
      EXPECT_EQ(f.ColorMap.Count(), c.Grey || c.Global ? 0 : 256);
      ASSERT_TRUE(f.GraphicControlExtension);
      EXPECT_EQ(f.GraphicControlExtension->Delay, 100 / 15);
      bool looping = false;
      for (int32_t e = 0; e < f.Extensions.Count(); ++e)
        looping |= dynamic_cast<TGIFAppExtNSLoop*>(f.Extensions.Extensions(e)) != nullptr;
      EXPECT_EQ(looping, c.Loop);
    }
    for (int32_t i = 0; c.Grey && i < gif.Header.ColorMap.Count(); ++i) {
      const TGIFColor g = gif.Header.ColorMap[i];
      EXPECT_TRUE(g.Red == g.Green && g.Green == g.Blue) << i;
    }
  }
}

// Settings cancelled: nothing runs and nothing is written. Out of memory: the export ends
// with the message and an earlier file stays as it was.
TEST_F(AnimFormTest, GifExportCancelledOrOutOfMemoryLeavesTheOldFile) {
  const std::string name = Dir.Path("clip.gif");
  WriteWholeFile(name, {1, 2, 3});
  Form->SaveDialog->Options &= ~ofOverwritePrompt;
  {
    TModalDriver driver;
    driver.Then([](TForm& f) { dynamic_cast<TAVISetupForm&>(f).Button2->Click(); });
    Export(name, 2);
    EXPECT_TRUE(Shown.empty());
  }
  Form->NewGIFWriter = [] {
    auto w = std::make_unique<TGIFCompressor>();
    w->Writer.MemoryLimit = 2 * W * H;
    return w;
  };
  TModalDriver driver;
  AcceptSettings(driver);
  EXPECT_THROW_MSG(Export(name, 2), EAnimationError,
                   "Not enough memory for the animated GIF " + name + ": the export was stopped and no file was written");
  EXPECT_EQ(Shown.size(), 3u);  // the third frame found no room
  EXPECT_EQ(ReadWholeFile(name), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Files(), std::vector<std::string>{"clip.gif"});
  EXPECT_FALSE(Form->Running());
}

TEST_F(AnimFormTest, SaveErrorEndsTheExportAndReachesTheHandler) {
  TModalDriver driver;
  driver.Then([](TForm&) {});
  driver.Then([](TForm& f) { PressKey(f, VK_RETURN); });
  Export(Dir.Path("morph.xyz"), 2);
  ASSERT_EQ(driver.Seen().size(), 2u);
  EXPECT_NE(driver.Seen()[1].Text, "");
  EXPECT_EQ(driver.Seen()[1].Caption, "Error");
  EXPECT_EQ(Shown, (std::vector<int32_t>{}));  // the first frame failed before it counted
  EXPECT_FALSE(Form->Running());
  EXPECT_TRUE(Files().empty());
}

TEST_F(AnimFormTest, EscapeDuringAnExportKeepsWhatWasWritten) {
  OnFrame = [&] {
    if (Form->FramesWritten == 4) SendMessageA(Form->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
  };
  Export(Dir.Path("morph.gtf"), 2);
  EXPECT_EQ(Saver.Saved, (std::vector<std::string>{"morph0.gtf", "morph1.gtf", "morph2.gtf", "morph3.gtf"}));
  EXPECT_FALSE(Form->Visible());
}

TEST_F(AnimFormTest, CancelledOutputOpensNoWindow) {
  Form->SaveDialog->OnShow = [this](TComponent&) {
    PostMessageA(Form->SaveDialog->Handle(), WM_COMMAND, IDCANCEL, 0);
  };
  Form->RunAnimation(Anim, Image1, Image2, true, true);
  UseFakeWriter();
  {
    TModalDriver driver;
    driver.Then([](TForm& f) { dynamic_cast<TAVISetupForm&>(f).Button2->Click(); });
    Export(Dir.Path("clip.avi"), 1);  // settings cancelled
    EXPECT_EQ(driver.Seen().size(), 1u);
  }
  {
    TModalDriver driver;
    Log.OpenResult = -1;  // codec dialog cancelled
    AcceptSettings(driver);
    Export(Dir.Path("clip.avi"), 1);
    EXPECT_EQ(driver.Seen().size(), 1u);  // the settings only, no message
  }
  EXPECT_TRUE(Shown.empty());
  EXPECT_FALSE(Form->Running());
}

TEST_F(AnimFormTest, RecordThatCannotRunAsksForNothing) {
  Anim.Frames = 1;
  int32_t asked = 0;
  Form->SaveDialog->OnShow = [&](TComponent&) {
    ++asked;
    PostMessageA(Form->SaveDialog->Handle(), WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_THROW(Form->RunAnimation(Anim, Image1, Image2, true, true), EAnimationError);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(Form->Running());
  EXPECT_FALSE(Form->Timer1->Enabled());
}

TEST_F(AnimFormTest, WriterOpenFailureShowsTheMessage) {
  TModalDriver driver;
  UseFakeWriter();
  Log.OpenResult = 5;
  AcceptSettings(driver);
  driver.Then([](TForm& f) { PressKey(f, VK_RETURN); });
  Export(Dir.Path("clip.avi"), 1);
  ASSERT_EQ(driver.Seen().size(), 2u);
  EXPECT_EQ(driver.Seen()[1].Text, "Error creating AVI file");
  EXPECT_EQ(driver.Seen()[1].Caption, "Error");
  EXPECT_TRUE(Shown.empty());
}

TEST_F(AnimFormTest, VideoExportPadsFramesAndMakesTheLoop) {
  // Image 1 of 61 x 46: frames of 64 x 48, the picture 1 pixel from the left and top.
  FreeAnimation(Anim);
  InitAnimation(Anim);
  Anim.Frames = 5;
  Anim.AnimationType = atMorph21;
  for (auto [x, y] : {std::pair{0, 0}, {60, 0}, {0, 45}, {60, 45}}) AddPoint(Anim, x, y);
  Triangulate(Anim.Points.get(), Anim.PointCount, Anim.Triangles.get(), Anim.TriangleCount);
  Image1.Allocate(61, 46, pf24bit);
  Image2.Allocate(61, 46, pf24bit);
  FillImage(Image1, Color1);
  FillImage(Image2, Color2);
  TModalDriver driver;
  UseFakeWriter();
  AcceptSettings(driver, true);
  // "Make loop" counts as it was when the export started.
  OnFrame = [this] { Setup->MakeLoop->SetChecked(false); };
  Export(Dir.Path("clip.gif"), 1);  // the video filter wins over the extension
  EXPECT_EQ(Log.FileName, Dir.Path("clip.gif"));
  EXPECT_EQ(Log.Options.Width, 64);
  EXPECT_EQ(Log.Options.Height, 48);
  EXPECT_EQ(Log.Options.FourCC, "IV50");
  EXPECT_EQ(Log.Options.FrameRate, 15);
  EXPECT_EQ(Form->FramesToWrite, 8);
  EXPECT_EQ(Log.Frames, 8);
  std::vector<int32_t> expected = Range(0, 4);
  for (int32_t f : Range(3, 1)) expected.push_back(f);
  EXPECT_EQ(Shown, expected);
  EXPECT_EQ(Log.Closes, 1);
  EXPECT_EQ(Log.Header.biWidth, 64);
  EXPECT_EQ(Log.Header.biHeight, 48);
  EXPECT_EQ(Log.Header.biBitCount, 24);
  ASSERT_EQ(Log.FirstPixels.size(), size_t(64 * 3 * 48));
  // DIB rows are bottom-up; frame 0 is image 2 itself.
  auto pixel = [&](int32_t X, int32_t Y) {
    const uint8_t* p = Log.FirstPixels.data() + size_t(47 - Y) * 64 * 3 + size_t(X) * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  };
  EXPECT_EQ(pixel(0, 0), 0u);
  EXPECT_EQ(pixel(1, 1), Color2(0, 0));
  EXPECT_EQ(pixel(61, 46), Color2(60, 45));
  EXPECT_EQ(pixel(62, 46), 0u);
  EXPECT_EQ(pixel(61, 47), 0u);
}

TEST_F(AnimFormTest, RefusedFrameEndsTheExportQuietlyAndCloseErrorsAreReported) {
  UseFakeWriter();
  {
    TModalDriver driver;
    Log.RefuseFrame = 3;
    AcceptSettings(driver);
    Export(Dir.Path("clip.avi"), 1);
    EXPECT_EQ(Log.Frames, 3);
    EXPECT_EQ(Form->FramesWritten, 3);
    EXPECT_EQ(Log.Closes, 1);
    EXPECT_EQ(driver.Seen().size(), 2u);  // settings and the window, no message
  }
  TModalDriver driver;
  Log = {};
  Log.CloseResult = 7;
  AcceptSettings(driver);
  EXPECT_THROW_MSG(Export(Dir.Path("clip.avi"), 1), EAnimationError,
                   "The video file " + Dir.Path("clip.avi") + " could not be completed");
  EXPECT_EQ(Log.Frames, 8);
  EXPECT_FALSE(Form->Running());
}

TEST_F(AnimFormTest, UncompressedVideoFileHoldsEveryFrame) {
  TModalDriver driver;
  Form->NewVideoWriter = [] { return std::make_unique<TUncompressedWriter>(); };
  AcceptSettings(driver, true);
  const std::string name = Dir.Path("clip.avi");
  Export(name, 1);
  AVIFileInit();
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpenA(&file, name.c_str(), OF_READ, nullptr), 0);
  PAVISTREAM stream = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), 0);
  AVISTREAMINFOA info{};
  AVIStreamInfoA(stream, &info, sizeof info);
  EXPECT_EQ(info.dwLength, 14u);  // 2 x 8 - 2 with "Make loop"
  EXPECT_EQ(info.dwRate, 15u);
  BITMAPINFOHEADER format{};
  LONG size = sizeof format;
  ASSERT_EQ(AVIStreamReadFormat(stream, 0, &format, &size), 0);
  EXPECT_EQ(format.biWidth, W);
  EXPECT_EQ(format.biHeight, H);
  EXPECT_EQ(format.biBitCount, 24);
  AVIStreamRelease(stream);
  AVIFileRelease(file);
  AVIFileExit();
}

// The export settings window, driven as the user would.
class AVISetupTest : public testing::Test {
protected:
  static void SetUpTestSuite() { StartVcl(); }
  void SetUp() override { Setup = NewForm<TAVISetupForm>(); }
  // Runs Execute while Act sets the controls, then OK (or Cancel).
  template <class F>
  bool Run(bool Video, bool Ok, F Act) {
    TModalDriver driver;
    driver.Then([&](TForm&) {
      Act(*Setup);
      (Ok ? Setup->Button1 : Setup->Button2)->Click();
    });
    const bool result = Video ? Setup->ExecuteAVI() : Setup->ExecuteGIF();
    EXPECT_EQ(driver.Seen().size(), 1u);
    return result;
  }
  TComponentPtr<TAVISetupForm> Setup;
};

TEST_F(AVISetupTest, CodecChoices) {
  bool listShown = false, paletteShown = true;
  EXPECT_TRUE(Run(true, true, [&](TAVISetupForm& s) {
    listShown = s.ListBox1->Visible();
    paletteShown = s.OptimizePalBox->Visible();
  }));
  EXPECT_TRUE(listShown);
  EXPECT_FALSE(paletteShown);
  EXPECT_EQ(Setup->Options.FourCC, "IV50");  // the first export, list untouched
  EXPECT_EQ(Setup->Options.FrameRate, 15);
  EXPECT_EQ(Setup->Options.Flags, 6);
  EXPECT_TRUE(Run(true, true, [](TAVISetupForm& s) { s.ListBox1->SetItemIndex(4); }));
  EXPECT_EQ(Setup->Options.FourCC, "    ");
  EXPECT_TRUE(Run(true, true, [](TAVISetupForm& s) {
    s.ListBox1->SetItemIndex(-1);
    s.Edit1->SetText("25");
  }));
  EXPECT_EQ(Setup->Options.FourCC, "CVID");
  EXPECT_EQ(Setup->Options.FrameRate, 25);
}

TEST_F(AVISetupTest, GifFlags) {
  EXPECT_TRUE(Run(false, true, [](TAVISetupForm& s) {
    EXPECT_FALSE(s.ListBox1->Visible());
    EXPECT_TRUE(s.OptimizePalBox->Visible());
    s.MakeLoop->SetChecked(true);
    s.OptimizePalBox->SetChecked(true);
  }));
  EXPECT_EQ(Setup->Options.Flags, 0x75FF + 0x10000);
  EXPECT_TRUE(Run(false, true, [](TAVISetupForm& s) {
    s.MakeLoop->SetChecked(false);
    s.OptimizePalBox->SetChecked(false);
  }));
  EXPECT_EQ(Setup->Options.Flags, 0);
}

TEST_F(AVISetupTest, InvalidRatesCannotBeConfirmedAndCancelChangesNothing) {
  for (const char* text : {"0", "-5", "abc", ""}) {
    Setup->Edit1->SetText(text);
    EXPECT_FALSE(Setup->Button1->Enabled()) << text;
  }
  Setup->Edit1->SetText("1");
  EXPECT_TRUE(Setup->Button1->Enabled());
  Setup->Options.FrameRate = 77;
  Setup->Options.FourCC = "MSVC";
  EXPECT_FALSE(Run(true, false, [](TAVISetupForm& s) { s.Edit1->SetText("abc"); }));
  EXPECT_EQ(Setup->Options.FrameRate, 77);
  EXPECT_EQ(Setup->Options.FourCC, "MSVC");
}

}  // namespace
