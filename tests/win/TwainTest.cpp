// Scanning through Wine's TWAIN source manager with the tests' own data source
// (tests/win/twain), which is copied over the source that the manager loads and which reads
// its scenario from GLIM_TWAIN_SCENARIO and writes what it was asked to GLIM_TWAIN_LOG.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ProgramFixture.h"
#include "win/TWAIN.h"

namespace {

std::string SourcePath() {
  char folder[MAX_PATH] = {};
  return std::string(folder, GetWindowsDirectoryA(folder, MAX_PATH)) + "\\twain_32\\sane.ds";
}

std::string ReadFile(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Log() {
  char log[4096] = "";
  GetEnvironmentVariableA("GLIM_TWAIN_LOG", log, sizeof log);
  return log;
}

int Count(const std::string& Text, const std::string& Word) {
  int n = 0;
  for (size_t p = Text.find(Word); p != std::string::npos; p = Text.find(Word, p + 1)) ++n;
  return n;
}

class Twain : public ProgramTest {
protected:
  static void SetUpTestSuite() {
    ProgramTest::SetUpTestSuite();
    Saved = new std::string(ReadFile(SourcePath()));
    ASSERT_TRUE(CopyFileA((TestFixtureFolder() + "GlimTestSource.ds").c_str(), SourcePath().c_str(), FALSE));
  }
  static void TearDownTestSuite() {
    std::ofstream(SourcePath(), std::ios::binary) << *Saved;
    delete Saved;
  }
  void SetUp() override {
    ProgramTest::SetUp();
    SetEnvironmentVariableA("GLIM_TWAIN_LOG", "");
  }
  void TearDown() override {
    EXPECT_EQ(TwainState, 1);
    ProgramTest::TearDown();
  }
  // One acquisition with a parent window of its own; the DIBs received, freed.
  int Acquire(const std::string& Scenario) {
    SetEnvironmentVariableA("GLIM_TWAIN_SCENARIO", Scenario.c_str());
    auto parent = NewFormInCode<TStyleForm>();
    parent->Show();
    int images = 0;
    AcquireTwainImages(parent->Handle(), [&](HGLOBAL DIB) {
      ++images;
      EXPECT_EQ(TwainState, 7);
      GlobalFree(DIB);
    });
    EXPECT_TRUE(IsWindowEnabled(parent->Handle()));
    EXPECT_EQ(Application().DialogHandle, nullptr);
    return images;
  }
  static std::string* Saved;
};
std::string* Twain::Saved = nullptr;

TEST_F(Twain, NoSourceManagerGivesItsNameAndStateOne) {
  TwainManagerPath = "C:\\no such folder\\TWAIN_32.DLL";
  try {
    Acquire("R|x|0");
    ADD_FAILURE() << "no error";
  } catch (const ETWAINError& e) {
    EXPECT_STREQ(e.what(), "Unable to load Source Manager (TWAIN_32.DLL)");
  }
  EXPECT_THROW(SelectTwainSource(nullptr), ETWAINError);
  TwainManagerPath.clear();
  EXPECT_EQ(Log(), "");
}

TEST_F(Twain, ClosingTheSourcesDialogEndsWithoutImages) {
  EXPECT_EQ(Acquire("Q||"), 0);
  EXPECT_EQ(Log(), "open enable-ui disable close");
}

TEST_F(Twain, ThreePendingImagesArriveInOneAcquisition) {
  EXPECT_EQ(Acquire("R|xxx|210"), 3);
  EXPECT_EQ(Log(), "open enable-ui get endxfer get endxfer get endxfer disable close");
  // An undetermined count (65535) means more to come.
  EXPECT_EQ(Acquire("R|xx|90"), 2);
}

TEST_F(Twain, ACancelledTransferReturnsToTheSourcesDialog) {
  EXPECT_EQ(Acquire("RR|cx|00"), 1);
  EXPECT_EQ(Log(), "open enable-ui get endxfer get endxfer disable close");
}

TEST_F(Twain, ACancelAfterADeliveredImageStillEndsTheAcquisition) {
  // The second transfer of the batch is cancelled; the first image counts.
  EXPECT_EQ(Acquire("RR|xcx|10"), 1);
  EXPECT_EQ(Count(Log(), "get"), 2);
}

TEST_F(Twain, ATransferThatKeepsFailingGivesUp) {
  EXPECT_EQ(Acquire("R|ffffffffff|"), 0);
  EXPECT_EQ(Count(Log(), "get"), MaxTransferAttempts);
  EXPECT_NE(Log().find("reset disable close"), std::string::npos) << Log();
}

TEST_F(Twain, TheQuitMessageEndsTheAcquisitionAndIsPostedAgain) {
  EXPECT_EQ(Acquire("P|x|0"), 0);
  EXPECT_EQ(Log(), "open enable-ui disable close");
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(Twain, ScannedImagesOpenInWindowsByTheRoleRule) {
  OpenMain();
  SetEnvironmentVariableA("GLIM_TWAIN_SCENARIO", "R|xgx|210");
  // The third image replaces the active window, which asks about its unsaved image.
  TModalDriver driver;
  driver.Then([](TForm& f) { f.ModalResult = mrNo; });
  Main->ActionScan->Execute();
  EXPECT_TRUE(IsWindowEnabled(Main->Handle()));
  std::vector<TMDIChild*> windows = ImageWindows();
  ASSERT_EQ(windows.size(), 2u);
  ASSERT_EQ(driver.Seen().size(), 1u);
  TMDIChild* first = Main->ImageWindowWithRole(1);
  TMDIChild* second = Main->ImageWindowWithRole(2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->FileName, "noname1");
  EXPECT_EQ(first->Image.Width(), 4);
  EXPECT_EQ(first->Image.PixelFormat(), pf24bit);
  EXPECT_EQ(first->ModifiedCount, 1);
  EXPECT_FALSE(first->HasFile);
  // The grey second image was replaced by the third, which took its role.
  EXPECT_EQ(second->FileName, "noname2");
  EXPECT_EQ(second->Image.Width(), 6);
  EXPECT_TRUE(Main->FilePrintItem->Enabled());
}

TEST_F(Twain, GreyScansBecomeEightBitGreyWindows) {
  OpenMain();
  // A 24-bit grey scan is converted, with an undo step; an 8-bit grey one is taken as it is.
  SetEnvironmentVariableA("GLIM_TWAIN_SCENARIO", "R|G|0");
  Main->ScanButtonClick(*Main);
  ASSERT_EQ(ImageWindows().size(), 1u);
  EXPECT_EQ(Main->UndoList->Position(), 1);
  SetEnvironmentVariableA("GLIM_TWAIN_SCENARIO", "R|g|0");
  Main->ScanButtonClick(*Main);
  ASSERT_EQ(ImageWindows().size(), 2u);
  for (TMDIChild* w : ImageWindows()) {
    EXPECT_EQ(w->Image.PixelFormat(), pf8bit) << w->FileName;
    EXPECT_EQ(w->ImageKind, 0) << w->FileName;
  }
  EXPECT_EQ(Main->ImageWindowWithRole(1)->FileName, "noname1");
  EXPECT_EQ(Main->ImageWindowWithRole(2)->FileName, "noname2");
}

TEST_F(Twain, CancellingTheSourceSelectionReturnsFalse) {
  TSystemDialogDriver dialog(false);
  EXPECT_FALSE(SelectTwainSource(nullptr));
  EXPECT_TRUE(dialog.Finish());
}

}  // namespace
