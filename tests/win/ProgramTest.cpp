// The program's main window and image windows under Wine: start-up settings, opening
// images by the role rule through the loader registry, and the zoomed view's pixels.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <float.h>

#include <cstring>
#include <filesystem>

#include "ExpressionEval.h"
#include "FileUtils.h"
#include "SymbolTable.h"
#include "ProgramFixture.h"
#include "win/Cursors.h"

namespace {

TEST_F(ProgramTest, StartsWithDefaultsAndWritesSettingsAtExit) {
  OpenMain();
  EXPECT_EQ(Main->ImagePath, ProgramDirectory);
  EXPECT_EQ(Main->AnimPath, ProgramDirectory);
  EXPECT_EQ(Main->MouseMode, mmZoom);
  EXPECT_EQ(Main->Caption(), Application().Title);
  EXPECT_FALSE(Main->EditUndoAction->Enabled());
  EXPECT_EQ(Main->EditUndoAction->Caption(), "Undo ");
  Main->ImagePath = "C:\\pictures\\";
  CloseMain();
  EXPECT_EQ(GetRawValue(HKEY_CURRENT_USER, TestKey, "ImagePath")->Data, std::string("C:\\pictures\\\0", 13));
  auto state = GetRawValue(HKEY_CURRENT_USER, TestKey, "WindowState");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->Type, DWORD{REG_DWORD});
  EXPECT_EQ(state->Data, std::string(4, '\0'));  // normal
}

TEST_F(ProgramTest, CustomCursorsLoad) {
  LoadCustomCursors();
  for (int32_t n = crBoxSelect; n <= crPen; ++n) EXPECT_NE(Screen().Cursors(n), LoadCursorA(nullptr, IDC_ARROW)) << n;
  OpenMain();
  EXPECT_EQ(Load("a.gti").Cursor, crZoom);  // zoom mode at start
}

// Formulas in the running program: unknown names read as 0, and 80-bit arithmetic runs at
// double precision once the main window shows.
TEST_F(ProgramTest, MainWindowSetsUpFormulas) {
  InitGlobalSymbols();
  GlobalSymbols->RaiseUndefined = true;
  const unsigned precision = _controlfp(0, 0) & _MCW_PC;
  OpenMain();
  EXPECT_FALSE(GlobalSymbols->RaiseUndefined);
  EXPECT_EQ(Evaluate("nobody+1"), 1);
  EXPECT_EQ(_controlfp(0, 0) & _MCW_PC, unsigned(_PC_53));
  EXPECT_EQ(Evaluate("(1+2^-60)-1"), 0);  // the 64-bit mantissa would keep 2^-60
  _controlfp(precision, _MCW_PC);
}

// The main window comes up maximised and reads its command line in its show event.
TEST_F(ProgramTest, MaximisedFirstShowRunsTheShowEventOnce) {
  auto form = NewFormInCode<TStyleForm>();
  int shown = 0;
  form->OnShow = [&](TComponent&) { ++shown; };
  form->SetWindowState(TWindowState::wsMaximized);
  form->Show();
  PumpFor(20);
  EXPECT_EQ(shown, 1);
}

TEST_F(ProgramTest, StoredWindowStates) {
  struct {
    bool AsString;
    DWORD Value;
    TWindowState Expected;
  } cases[] = {{false, 0, TWindowState::wsNormal},
               {false, 1, TWindowState::wsNormal},  // never start minimised
               {false, 2, TWindowState::wsMaximized},
               {false, 7, TWindowState::wsMaximized},
               {true, 0, TWindowState::wsMaximized}};  // the wrong type counts as missing
  for (auto c : cases) {
    DeleteKeyTree(HKEY_CURRENT_USER, TestKey);
    if (c.AsString)
      SetRawString(HKEY_CURRENT_USER, TestKey, "WindowState", "0");
    else
      SetRawDword(HKEY_CURRENT_USER, TestKey, "WindowState", c.Value);
    CreateProgramSetup(TestKey);
    auto form = NewForm<TMainForm>();
    EXPECT_EQ(form->WindowState(), c.Expected) << c.Value;
  }
}

TEST_F(ProgramTest, ImageWindowShowsTheImageAndZooms) {
  OpenMain();
  TMDIChild& child = Load("a.gti", 150, 100);
  EXPECT_EQ(child.ImageNumber, 1);
  EXPECT_TRUE(child.HasFile);
  EXPECT_EQ(child.Zoom, 1);
  EXPECT_EQ(child.Caption(), "(1) a.gti [1:1] 24 bit");
  // The window fits the view with one pixel to spare.
  EXPECT_EQ(child.ClientWidth(), 151);
  EXPECT_EQ(child.ClientHeight(), 101);
  {
    TWindowPixels p(child.Handle(), false);
    for (auto [x, y] : {std::pair{0, 0}, {149, 0}, {17, 29}, {149, 99}}) EXPECT_EQ(p.At(x, y), Pattern(x, y));
  }
  child.SetZoom(3);
  child.Update();
  EXPECT_EQ(child.HorzScrollBar().Range, 3 * 150 + 2);
  {
    TWindowPixels p(child.Handle(), false);
    EXPECT_EQ(p.At(4, 5), Pattern(1, 1));
    EXPECT_EQ(p.At(6, 2), Pattern(2, 0));
  }
  child.SetZoom(-2);
  child.Update();
  {
    TWindowPixels p(child.Handle(), false);
    EXPECT_EQ(p.At(3, 2), Pattern(6, 4));  // every second pixel
    EXPECT_EQ(p.At(77, 3), 0x000080u);      // the dotted background beside the image
    EXPECT_EQ(p.At(76, 3), 0u);
    EXPECT_EQ(p.At(74, 49), Pattern(148, 98));
  }
  EXPECT_EQ(child.Caption(), "(1) a.gti [1:2] 24 bit");
}

TEST_F(ProgramTest, MouseStatusAndZoomKeys) {
  OpenMain();
  TMDIChild& child = Load("a.gti", 60, 50);
  child.FormMouseMove(child, 0, 12, 7);
  EXPECT_EQ(Main->StatusBar->Panels(1).Text(), "12,7");
  EXPECT_EQ(Main->StatusBar->Panels(2).Text(), "60 x 50 24 bit");
  child.FormMouseMove(child, 0, 60, 7);  // on the dotted background right of the image
  EXPECT_EQ(Main->StatusBar->Panels(1).Text(), "");
  uint16_t key = VK_ADD;
  child.FormMouseMove(child, 0, 30, 20);
  child.FormKeyDown(child, key, 0);
  EXPECT_EQ(child.Zoom, 2);
  key = VK_OEM_MINUS;
  child.FormKeyDown(child, key, 0);
  child.FormKeyDown(child, key, 0);
  EXPECT_EQ(child.Zoom, -2);
  // A click zooms about the pixel under the cursor at the click, not at the last move.
  child.SetZoom(1);
  child.FormMouseMove(child, 0, 0, 0);
  child.FormMouseDown(child, TMouseButton::mbLeft, 0, 40, 30);
  EXPECT_EQ(child.Zoom, 2);
  EXPECT_EQ(child.MouseX, 40);
  EXPECT_EQ(child.MouseY, 30);
}

TEST_F(ProgramTest, RoleRuleReplacesTheActiveWindow) {
  OpenMain();
  TMDIChild& a = Load("a.gti");
  TMDIChild& b = Load("b.gti");
  EXPECT_EQ(a.ImageNumber, 1);
  EXPECT_EQ(b.ImageNumber, 2);
  TMDIChild& c = Load("c.gti");
  EXPECT_EQ(ImageWindowCount, 2);
  ASSERT_EQ(ImageWindows().size(), 2u);
  EXPECT_EQ(c.ImageNumber, 2);
  EXPECT_EQ(c.FileName, Dir.Path("c.gti"));
  EXPECT_EQ(Main->ImagePath, Dir.Path() + "\\");
  // A refused close opens nothing.
  c.ModifiedCount = 1;
  TModalDriver driver;
  driver.Then([](TForm& f) { f.ModalResult = mrCancel; });
  WriteTestImage(Dir.Path("d.gti"), 4, 4);
  Main->LoadImage(Dir.Path("d.gti"));
  PumpFor(50);
  EXPECT_EQ(ImageWindows().size(), 2u);
  ASSERT_EQ(driver.Seen().size(), 1u);
  EXPECT_EQ(driver.Seen()[0].Text, Dir.Path("c.gti") + " not saved. Save now?");
  EXPECT_EQ(Main->ActiveImageWindow(), &c);
}

TEST_F(ProgramTest, FailedLoads) {
  OpenMain();
  TModalDriver driver;
  driver.Then([](TForm& f) { f.ModalResult = mrOk; });
  driver.Then([](TForm& f) { f.ModalResult = mrOk; });
  WriteWholeFile(Dir.Path("x.xyz"), {1, 2});
  Main->LoadImage(Dir.Path("x.xyz"));
  PumpFor(50);
  EXPECT_EQ(ImageWindowCount, 0);
  EXPECT_TRUE(ImageWindows().empty());
  WriteWholeFile(Dir.Path("broken.gti"), {5, 0});
  Main->LoadImage(Dir.Path("broken.gti"));
  PumpFor(50);
  ASSERT_EQ(driver.Seen().size(), 2u);
  EXPECT_EQ(driver.Seen()[0].Text, "Unsupported file format: XYZ");
  EXPECT_EQ(driver.Seen()[1].Text, "damaged test image");
  ASSERT_EQ(ImageWindows().size(), 1u);
  EXPECT_FALSE(ImageWindows()[0]->HasFile);  // "Save image" must not overwrite the file
  EXPECT_EQ(ImageWindows()[0]->Image.Width(), 5);
}

TEST_F(ProgramTest, UndoFollowsTheActiveWindow) {
  OpenMain();
  TMDIChild& a = Load("a.gti");
  a.StoreUndo("&Mirror image...");
  EXPECT_TRUE(Main->EditUndoAction->Enabled());
  EXPECT_EQ(Main->EditUndoAction->Caption(), "Undo Mirror image");
  a.Image.Allocate(3, 3, pf24bit);
  a.ModifiedCount = 1;
  Main->EditUndoAction->Execute();
  EXPECT_EQ(a.Image.Width(), 40);
  EXPECT_EQ(a.ModifiedCount, 0);
  EXPECT_EQ(Main->EditRedoAction->Caption(), "Redo Mirror image");
  Main->EditUndoAction->Execute();  // nothing left: no exception reaches the user
  Main->EditRedoAction->Execute();
  EXPECT_EQ(a.Image.Width(), 3);
  // The history goes with its window.
  a.ModifiedCount = 0;
  a.Close();
  PumpFor(50);
  EXPECT_EQ(Main->UndoList->Count(), 0);
  EXPECT_FALSE(Main->EditUndoAction->Enabled());
}

// A drop from the shell: a DROPFILES block with the names, posted to the window.
void PostDrop(HWND Window, const std::vector<std::string>& Files) {
  std::string names;
  for (const std::string& f : Files) names += f + '\0';
  names += '\0';
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
  auto* d = static_cast<DROPFILES*>(GlobalLock(block));
  d->pFiles = sizeof(DROPFILES);
  memcpy(reinterpret_cast<char*>(d) + sizeof(DROPFILES), names.data(), names.size());
  GlobalUnlock(block);
  PostMessageA(Window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
}

TEST_F(ProgramTest, DroppedImagesOpenByTheRoleRule) {
  OpenMain();
  // A long folder name: no cut at the old path limit.
  std::string folder = Dir.Path(std::string(150, 'f')) + "\\" + std::string(120, 'g');
  ASSERT_TRUE(std::filesystem::create_directories(folder));
  std::string a = folder + "\\a.gti", b = folder + "\\b.gti";
  WriteTestImage(a, 8, 8);
  WriteTestImage(b, 9, 9);
  PostDrop(Main->Handle(), {a, b});
  ASSERT_TRUE(PumpUntil([&] { return ImageWindowCount == 2; }));
  PumpFor(50);
  std::vector<TMDIChild*> windows = ImageWindows();
  ASSERT_EQ(windows.size(), 2u);
  for (TMDIChild* w : windows) EXPECT_EQ(w->FileName, w->ImageNumber == 1 ? a : b);
}

// What the project writer asks of the windows: only the two image names.
class TNamedImages : public TAnimationWindows {
public:
  TNamedImages(std::string A, std::string B) : a_(std::move(A)), b_(std::move(B)) {}
  std::string ImageFileName(int32_t Role) override { return Role == 1 ? a_ : b_; }
  bool CloseImageWindows() override { return true; }
  void OpenImageWindow(const std::string&, int32_t) override {}
  std::string ProjectFolder() override { return {}; }

private:
  std::string a_, b_;
};

TEST_F(ProgramTest, DroppedProjectOpensItsImagesAndPairs) {
  OpenMain();
  std::string a = Dir.Path("a.gti"), b = Dir.Path("b.gti"), project = Dir.Path("p.glm");
  WriteTestImage(a, 20, 20);
  WriteTestImage(b, 30, 30);
  TAnimationDef anim;
  InitAnimation(anim);
  AddPoint(anim, 3, 4);
  AddPoint(anim, 5, 6);
  SetPoint(anim, 2, 2, 25, 26);
  TNamedImages names(a, b);
  SaveAnimation(anim, project, names);
  FreeAnimation(anim);
  Load("c.gti");
  SelectedPoint = 1;
  PostDrop(Main->Handle(), {project});
  ASSERT_TRUE(PumpUntil([&] { return Main->AnimFileName == project; }));
  PumpFor(50);
  std::vector<TMDIChild*> windows = ImageWindows();
  ASSERT_EQ(windows.size(), 2u);
  for (TMDIChild* w : windows) EXPECT_EQ(w->FileName, w->ImageNumber == 1 ? a : b);
  ASSERT_EQ(Main->Animation.PointCount, 2);
  EXPECT_EQ(Main->Animation.Pair(2), (TPointPair{5, 6, 25, 26}));
  EXPECT_EQ(SelectedPoint, 0);  // no drag may write through an index of the old record
  EXPECT_EQ(Main->Caption(), Application().Title + " - p");
}

}  // namespace
