// The main window's run commands open the animation window on the images of its image
// windows: F9 plays, F8 steps with the track bar, "Save as video..." exports.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "Format.h"
#include "ProgramFixture.h"
#include "win/RunAnim.h"

namespace {

// Numbered frames (".gtf"): width, height, then blue, green, red.
class TFrameSaver : public TBitmapLoader {
public:
  std::string GetSaveFilter() const override { return "Test frames (*.gtf)|*.gtf"; }
  void SaveToFile(const std::string& FileName, const std::string&, const TLinearBitmap& Bitmap) const override {
    std::vector<uint8_t> d = {uint8_t(Bitmap.Width()), uint8_t(Bitmap.Height())};
    d.insert(d.end(), Bitmap.Bits(), Bitmap.Bits() + Bitmap.Size());
    WriteWholeFile(FileName, d);
  }
};

class RunCommand : public ProgramTest {
protected:
  void SetUp() override {
    ProgramTest::SetUp();
    RegisterBitmapLoader(Saver);
    Anim = NewForm<TAnimForm>();
    OpenMain();
    Load("a.gti", 40, 30);
    Load("b.gti", 40, 30);
    Main->UpdateMenus();
    Main->OfferCornerPoints = false;
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}, {20, 12}}) AddPoint(Main->Animation, x, y);
    Main->Animation.Frames = 6;
    Anim->OnFrameShown = [this](TComponent&) { Shown.push_back(Anim->CurrentFrame); };
  }
  void TearDown() override {
    ProgramTest::TearDown();
    BitmapLoaders().Remove(Saver);
  }
  TFrameSaver Saver;
  TComponentPtr<TAnimForm> Anim;
  std::vector<int32_t> Shown;
};

TEST_F(RunCommand, F9PlaysTheMorphOfTheImageWindows) {
  const TLinearBitmap* images[2] = {};
  Anim->OnFrameShown = [&](TComponent&) {
    images[0] = Anim->Image1, images[1] = Anim->Image2;
    Shown.push_back(Anim->CurrentFrame);
    // The disabled main window's shortcut reaches the loop too: it must not start a run.
    if (Shown.size() == 2) PressKey(*Main, VK_F9);
    if (Shown.size() == 6) RunLater(100, [this] { PressKey(*Anim, VK_ESCAPE); });
  };
  PressKey(*Main, VK_F9);  // returns from the pump when the window has closed
  ASSERT_TRUE(PumpUntil([&] { return Shown.size() >= 6 && !Anim->Running(); }));
  EXPECT_EQ(Shown, (std::vector<int32_t>{5, 4, 3, 2, 1, 0}));  // type 0 starts from image 1
  EXPECT_EQ(images[0], &Main->ImageWindowWithRole(1)->Image);
  EXPECT_EQ(images[1], &Main->ImageWindowWithRole(2)->Image);
}

TEST_F(RunCommand, F8StepsWithTheTrackBar) {
  TModalDriver driver;
  int32_t lastFrame = 0, position = -1;
  driver.Then([&](TForm&) {
    lastFrame = Anim->Geometry().LastFrame;
    position = Anim->TrackBar->Position();
    PressKey(*Anim, VK_ESCAPE);
  });
  PressKey(*Main, VK_F8);
  ASSERT_TRUE(PumpUntil([&] { return !driver.Seen().empty() && !Anim->Running(); }));
  EXPECT_EQ(lastFrame, 99);
  EXPECT_EQ(position, 0);  // frame 99 first
  EXPECT_TRUE(Shown.empty());
}

TEST_F(RunCommand, SaveAsVideoExportsNumberedFiles) {
  Anim->SaveDialog->FilterIndex = 2;
  ChooseFileOnShow(*Anim->SaveDialog, Dir.Path("frame.gtf"));
  Main->SaveFrames1->Click();
  EXPECT_EQ(Shown, (std::vector<int32_t>{5, 4, 3, 2, 1, 0}));
  for (int32_t n = 0; n < 6; ++n) EXPECT_TRUE(std::filesystem::exists(Dir.Path(Format("frame%d.gtf", n)))) << n;
}

}  // namespace
