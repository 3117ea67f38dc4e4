// The program's main window in tests: a test image format (".gti") registered for each
// test, a fresh settings key, and helpers to open the main window and images in it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BitmapLoaders.h"
#include "FileUtils.h"
#include "RegistryTestUtil.h"
#include "Settings.h"
#include "TestUtil.h"
#include "WinTestUtil.h"
#include "win/Childwin.h"
#include "win/DialogsEx.h"
#include "win/Main.h"
#include "win/PanelFrame.h"


// Test images (".gti"): width and height bytes, then blue, green, red per pixel. A file
// whose height byte is 0 is damaged: the loader leaves a one-row fragment and raises.
class TTestImageLoader : public TBitmapLoader {
public:
  std::string GetLoadFilter() const override { return "Test image (*.gti)|*.gti"; }
  void LoadFromFile(const std::string& FileName, const std::string&, TLinearBitmap& Bitmap) const override {
    std::vector<uint8_t> d = ReadWholeFile(FileName);
    if (d[1] == 0) {
      Bitmap.Allocate(d[0], 1, pf24bit);
      Bitmap.Fill(0);
      throw Exception("damaged test image");
    }
    Bitmap.Allocate(d[0], d[1], pf24bit);
    std::copy(d.begin() + 2, d.begin() + 2 + Bitmap.Size(), Bitmap.Bits());
  }
};

// 0x00RRGGBB of the test pattern at (X, Y).
inline uint32_t Pattern(int32_t X, int32_t Y) { return 0xC80000u | uint32_t(Y * 7 & 0xFF) << 8 | uint32_t(X * 5 & 0xFF); }

inline void WriteTestImage(const std::string& Name, int32_t W, int32_t H) {
  std::vector<uint8_t> d = {uint8_t(W), uint8_t(H)};
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      uint32_t c = Pattern(x, y);
      d.insert(d.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    }
  WriteWholeFile(Name, d);
}

class ProgramTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    StartVcl();
    RegisterPanelFrameClasses();
    RegisterDialogsExClasses();
    InitFileUtils();
  }
  void SetUp() override {
    DeleteKeyTree(HKEY_CURRENT_USER, TestKey);
    CreateProgramSetup(TestKey);
    ProgramSetup->WriteBool("ShowPleaseSupport", false);  // no reminder before each window
    RegisterBitmapLoader(Loader);
  }
  void TearDown() override {
    CloseMain();
    BitmapLoaders().Remove(Loader);
    DoneSettings();
    DeleteKeyTree(HKEY_CURRENT_USER, TestKey);
  }
  TMainForm& OpenMain() {
    Main = NewForm<TMainForm>();
    Application().SetMainForm(Main.get());
    Main->SetWindowState(TWindowState::wsNormal);
    Main->SetBounds(0, 0, 900, 700);
    Main->Show();
    PumpFor(50);
    return *Main;
  }
  void CloseMain() {
    if (!Main) return;
    for (TForm* f : Main->MDIChildren()) {
      if (auto* c = dynamic_cast<TMDIChild*>(f)) c->ModifiedCount = 0;
      f->Close();
    }
    PumpFor(50);
    Main.reset();
    Application().SetMainForm(nullptr);
  }
  std::vector<TMDIChild*> ImageWindows() { return Main->ImageWindows(); }
  TMDIChild& Load(const std::string& File, int32_t W = 40, int32_t H = 30) {
    WriteTestImage(Dir.Path(File), W, H);
    Main->LoadImage(Dir.Path(File));
    PumpFor(50);
    return *Main->ActiveImageWindow();
  }

  TTestImageLoader Loader;
  TComponentPtr<TMainForm> Main;
  TTempDir Dir;
};
