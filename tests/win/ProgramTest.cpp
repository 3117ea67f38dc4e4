// The program's main window and image windows under Wine: start-up settings, opening
// images by the role rule through the loader registry, and the zoomed view's pixels.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <float.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "BMPLoader.h"
#include "CommonControls.h"
#include "ExpressionEval.h"
#include "FileUtils.h"
#include "PCXLoader.h"
#include "PNGLoader.h"
#include "SymbolTable.h"
#include "ProgramFixture.h"
#include "ResStringsWin.h"
#include "formats/PNGTestUtil.h"
#include "win/AVISetup.h"
#include "win/Cursors.h"
#include "win/GlimSetupWin.h"
#include "win/LanguageSelector.h"
#include "win/RunAnim.h"
#include "win/ImageDLLLoader.h"

namespace {

// The registry's loaders by the first of their formats, in registration order.
std::string LoaderOrder() {
  std::string order;
  for (const TBitmapLoader* loader : BitmapLoaders().Snapshot()) {
    std::string name = loader == ImageDLLLoaderInstance.get() ? "plug-ins" : "?";
    for (const char* ext : {"PCX", "JPG", "BMP", "PNG", "WMF", "GIF"})
      if (loader->CanLoad(ext)) {
        name = ext;
        break;
      }
    order += name + " ";
  }
  return order;
}

// The order decides which loader a format goes to and how equal filter entries line up.
// The program's start-up runs in a process of its own, as it does in the program.
TEST(ProgramStartupDeathTest, LoadersRegisterInTheirSearchOrder) {
  EXPECT_EXIT(
      {
        StartupModules();
        std::fprintf(stderr, "loaders: %s.", LoaderOrder().c_str());
        std::fflush(stderr);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "loaders: PCX JPG BMP PNG WMF GIF plug-ins \\.");
}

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

// Scroll bars only where the view does not fit: back at 1:1 in a window that fits the
// image, the whole image shows again.
TEST_F(ProgramTest, ScrollBarsFollowTheZoom) {
  OpenMain();
  TMDIChild& child = Load("a.gti", 150, 100);
  auto bars = [&] {
    const LONG style = GetWindowLongA(child.Handle(), GWL_STYLE);
    return std::pair{(style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0};
  };
  auto range = [&](int Bar) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(child.Handle(), Bar, &si);
    return std::pair{si.nMax + 1, int(si.nPage)};
  };
  EXPECT_EQ(bars(), std::pair(false, false));
  child.FormMouseMove(child, 0, 75, 50);
  child.ZoomAt(0);
  EXPECT_EQ(child.Zoom, 2);
  EXPECT_EQ(bars(), std::pair(true, true));
  EXPECT_EQ(range(SB_HORZ), std::pair(2 * 150 - 1 + 2, child.ClientWidth()));
  EXPECT_EQ(range(SB_VERT), std::pair(2 * 100 - 1 + 2, child.ClientHeight()));
  child.ZoomAt(1);
  EXPECT_EQ(child.Zoom, 1);
  EXPECT_EQ(bars(), std::pair(false, false));
  EXPECT_EQ(child.ClientWidth(), 151);
  EXPECT_EQ(child.ClientHeight(), 101);
  EXPECT_EQ(child.HorzScrollBar().Position, 0);
  EXPECT_EQ(child.VertScrollBar().Position, 0);
  // Too low for the image but wide enough beside a vertical bar: that bar alone.
  child.SetBounds(child.Left(), child.Top(), child.Width() + 40, child.Height() - 30);
  EXPECT_EQ(bars(), std::pair(false, true));
  child.ZoomAt(0);
  child.ZoomAt(1);
  EXPECT_EQ(bars(), std::pair(false, true));
  EXPECT_EQ(range(SB_VERT), std::pair(100, child.ClientHeight()));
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

// Headers of a few dozen bytes that declare images the 32-bit program cannot hold.
TBytes HugePCX() {
  TBytes h(128, 0);
  h[0] = 10, h[1] = 5, h[2] = 1, h[3] = 8, h[65] = 1;
  h[7] = 0x80;                          // Ymin -32768
  h[8] = h[10] = 0xFE, h[9] = h[11] = 0x7F;  // Xmax, Ymax 32766
  h[66] = 0xFF, h[67] = 0x7F;           // 32767 bytes per line: 2.1 GB
  h.insert(h.end(), {0xC5, 7});
  return h;
}

TBytes HugeRLE8BMP() {  // 40000 x 53000, 2.1 GB; its data end the image at once
  TBytes f = {'B', 'M'};
  auto le = [&](uint32_t Value, int Bytes) {
    for (int i = 0; i < Bytes; ++i) f.push_back(uint8_t(Value >> 8 * i));
  };
  for (uint32_t v : {64u, 0u, 62u, 40u, 40000u, 53000u}) le(v, 4);
  le(1, 2);
  le(8, 2);
  for (uint32_t v : {1u, 0u, 0u, 0u, 2u, 0u, 0u, 0xFFFFFFu}) le(v, 4);
  f.insert(f.end(), {0, 1});
  return f;
}

// While it lives, the process's free address space is reserved, but for one block of KeepMB
// and pieces below 64 MB: a program short of memory, without committing any.
class TTightAddressSpace {
public:
  explicit TTightAddressSpace(size_t KeepMB) {
    void* keep = VirtualAlloc(nullptr, KeepMB << 20, MEM_RESERVE, PAGE_NOACCESS);
    for (size_t size = size_t(1) << 31; size >= size_t(64) << 20; size /= 2)
      while (void* p = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) blocks_.push_back(p);
    if (keep) VirtualFree(keep, 0, MEM_RELEASE);
  }
  ~TTightAddressSpace() {
    for (void* p : blocks_) VirtualFree(p, 0, MEM_RELEASE);
  }
  TTightAddressSpace(const TTightAddressSpace&) = delete;
  TTightAddressSpace& operator=(const TTightAddressSpace&) = delete;

private:
  std::vector<void*> blocks_;
};

TEST_F(ProgramTest, ImagesTooLargeForMemoryLeaveNoWindow) {
  InitPNGLoader();
  InitPCXLoader();
  InitBMPLoader();
  OpenMain();
  const TBytes cut = ZlibStored(TBytes(100, 0));
  const std::pair<const char*, TBytes> files[] = {
      {"near-limit.png", TPNGFile().IHDR(46000, 46000, 8, 0).IDAT(cut).IEND().Bytes},
      {"near-limit.pcx", HugePCX()},
      {"near-limit.bmp", HugeRLE8BMP()},
      // The image fits, its two filter rows (1 GB and 2 GB each) do not.
      {"rows.png", TPNGFile().IHDR(130000000, 1, 16, 6).IDAT(cut).IEND().Bytes},
      {"longer-rows.png", TPNGFile().IHDR(250000000, 1, 16, 6).IDAT(cut).IEND().Bytes},
      // 200 MB of 16-bit grey load; the 8-bit copy that the window shows does not fit beside.
      {"grey16.png", TPNGFile().IHDR(10000, 10000, 16, 0).IEND().Bytes},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    std::optional<TTightAddressSpace> tight;
    if (std::string(name) == "grey16.png") tight.emplace(256);
    TModalDriver driver;
    driver.Then([](TForm& f) { f.ModalResult = mrOk; });
    WriteWholeFile(Dir.Path(name), bytes);
    EXPECT_NO_THROW(Main->LoadImage(Dir.Path(name)));
    PumpFor(50);
    ASSERT_EQ(driver.Seen().size(), 1u);
    EXPECT_EQ(driver.Seen()[0].Text, "Out of memory");
    EXPECT_EQ(ImageWindowCount, 0);
    EXPECT_TRUE(ImageWindows().empty());
    for (TMDIChild* c : ImageWindows()) c->Close();
    PumpFor(50);
  }
  // The program goes on: a plain image opens.
  TMDIChild& plain = Load("plain.gti");
  EXPECT_EQ(ImageWindows().size(), 1u);
  EXPECT_EQ(plain.Image.Width(), 40);
  DoneBMPLoader();
  DonePCXLoader();
  DonePNGLoader();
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

// The German language file's forms build every window (the language check compares them
// with the program's only as text) and the windows speak German.
TEST_F(ProgramTest, EveryWindowBuildsFromTheGermanForms) {
  ASSERT_TRUE(LoadResourceModule(ProgramFolder() + "Deutsch.lrs"));
  struct TEnglishAgain {
    ~TEnglishAgain() { SetResourceModule(nullptr); }
  } english;
  OpenMain();
  EXPECT_EQ(Main->New1->Caption(), "&Neu");
  EXPECT_EQ(Main->EditUndoAction->Caption(), "R\xFC" "ckg\xE4ngig: ");
  EXPECT_EQ(Load("a.gti").Caption(), "(1) a.gti [1:1] 24 Bit");
  EXPECT_EQ(NewForm<TSetupForm>()->Label1->Caption(), "Anzahl der Bilder:");
  EXPECT_EQ(NewForm<TAVISetupForm>()->Label2->Caption(), "Bilder pro Sekunde:");
  EXPECT_EQ(NewForm<TAnimForm>()->PlayBtn->Hint, "Abspielen");
  EXPECT_EQ(NewForm<TLanguageSelectorForm>()->Caption(), "Programmsprache w\xE4hlen");
}

}  // namespace
