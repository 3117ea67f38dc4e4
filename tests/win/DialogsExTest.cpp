// The picture-open dialog under Wine: the preview thread serves only the latest request and
// never calls back after it is gone; the dialog shows the size of a loaded picture, a
// reduced copy of a large one, and "Preview not available" for a damaged file.
#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>

#include <atomic>
#include <memory>

#include "ProgramFixture.h"
#include "ResStrings.h"

namespace {

// ".slw": test images that take a while to load.
class TSlowLoader : public TTestImageLoader {
public:
  std::string GetLoadFilter() const override { return "Slow image (*.slw)|*.slw"; }
  void LoadFromFile(const std::string& FileName, const std::string& Ext, TLinearBitmap& Bitmap) const override {
    ++Loads;
    Sleep(300);
    TTestImageLoader::LoadFromFile(FileName, Ext, Bitmap);
  }
  mutable std::atomic<int> Loads{0};
};

class TTestPictureDialog : public TOpenPictureDialogThread {
public:
  using TOpenPictureDialogThread::DoSelectionChange;
};

class DialogsEx : public ProgramTest {
protected:
  void SetUp() override {
    ProgramTest::SetUp();
    RegisterBitmapLoader(Slow);
  }
  void TearDown() override {
    BitmapLoaders().Remove(Slow);
    ProgramTest::TearDown();
  }
  std::unique_ptr<TImageLoader> NewLoader() {
    return std::make_unique<TImageLoader>([this](TImageLoader& S, TLinearBitmap& I, std::string& T) {
      Shown.push_back(ExtractFileName(S.RequestedName()) + ":" + (T.empty() ? std::to_string(I.Width()) : T));
    });
  }
  TSlowLoader Slow;
  std::vector<std::string> Shown;
};

TEST_F(DialogsEx, OnlyTheFileRequestedLastIsShown) {
  WriteTestImage(Dir.Path("a.slw"), 11, 2);
  WriteTestImage(Dir.Path("b.slw"), 12, 2);
  WriteTestImage(Dir.Path("c.gti"), 13, 2);
  auto loader = NewLoader();
  loader->RequestFile(Dir.Path("a.slw"));
  Sleep(50);  // a is loading now
  loader->RequestFile(Dir.Path("b.slw"));
  loader->RequestFile(Dir.Path("c.gti"));
  EXPECT_TRUE(PumpUntil([&] { return !Shown.empty(); }));
  PumpFor(400);
  EXPECT_EQ(Shown, std::vector<std::string>{"c.gti:13"});
  EXPECT_EQ(Slow.Loads, 1);  // b was never loaded

  WriteWholeFile(Dir.Path("bad.gti"), {5, 0});
  loader->RequestFile(Dir.Path("bad.gti"));
  EXPECT_TRUE(PumpUntil([&] { return Shown.size() == 2; }));
  EXPECT_EQ(Shown.back(), "bad.gti:damaged test image");
}

TEST_F(DialogsEx, ALoaderGoneDuringALoadNeverCallsBack) {
  WriteTestImage(Dir.Path("a.slw"), 11, 2);
  auto loader = NewLoader();
  loader->RequestFile(Dir.Path("a.slw"));
  Sleep(50);
  loader.reset();  // waits for the load, without a deadlock
  PumpFor(100);
  EXPECT_EQ(Slow.Loads, 1);
  EXPECT_TRUE(Shown.empty());
}

TEST_F(DialogsEx, DialogPreviewsTheSelectedPicture) {
  WriteTestImage(Dir.Path("wide.gti"), 250, 10);
  WriteWholeFile(Dir.Path("bad.gti"), {5, 0});
  auto dialog = MakeComponent<TTestPictureDialog>();
  dialog->InitialDir = Dir.Path();
  dialog->Filter = "Test images|*.gti";
  std::vector<std::string> labels;
  int32_t previewWidth = 0, previewHeight = 0;
  bool reduced = false;
  dialog->OnShow = [&](TComponent&) {
    RunLater(50, [&] {
      TTestPictureDialog& d = *dialog;
      for (const char* name : {"wide.gti", "bad.gti"}) {
        SendMessageA(d.Handle(), CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(name));
        d.DoSelectionChange();
        PumpUntil([&] { return d.PictureLabel->Caption() != LoadResString(SLoading); });
        labels.push_back(d.PictureLabel->Caption());
        if (labels.size() == 1) {
          previewWidth = d.Picture->Width();
          previewHeight = d.Picture->Height();
          reduced = d.FullImage && d.FullImage->Width() == 250 && d.PaintBox->Cursor == crHandPoint;
        } else {
          EXPECT_TRUE(d.Picture->Empty());
          EXPECT_EQ(d.PaintBox->Cursor, crDefault);
        }
      }
      PostMessageA(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
  };
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(labels, (std::vector<std::string>{"250 x 10", "Preview not available"}));
  EXPECT_TRUE(reduced);
  EXPECT_LT(previewWidth, 250);
  EXPECT_GE(previewHeight, 1);
  EXPECT_FALSE(dialog->Loader);  // the thread ended with the dialog
}

TEST_F(DialogsEx, OpenImageTakesSeveralFilesInRoleOrder) {
  OpenMain();
  WriteTestImage(Dir.Path("a.gti"), 8, 6);
  WriteTestImage(Dir.Path("b.gti"), 9, 6);
  Main->ImagePath = Dir.Path() + "\\";
  ChooseFileOnShow(*Main->OpenImageDialog, "\"a.gti\" \"b.gti\"");
  Main->ActionLoadImage->Execute();
  PumpFor(100);
  EXPECT_EQ(Main->OpenImageDialog->Filter.rfind("Known image formats (*.slw;*.gti)|*.slw;*.gti|", 0), 0u)
      << Main->OpenImageDialog->Filter;
  ASSERT_EQ(ImageWindows().size(), 2u);
  for (TMDIChild* w : ImageWindows()) EXPECT_EQ(w->ImageNumber, w->Image.Width() == 8 ? 1 : 2);
}

}  // namespace
