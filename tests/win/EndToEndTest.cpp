// The program itself, started as its own process on a small project and driven from outside
// through its menus and dialogs, as a user would: connect the points, run the animation to
// its end, export it as numbered image files, save the project under a new name, quit,
// start again on the saved project and compare.
#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "AnimDef.h"
#include "BMPLoader.h"
#include "GIFImage.h"
#include "LinarBitmap.h"
#include "RegistryTestUtil.h"
#include "TestUtil.h"
#include "WinTestUtil.h"

namespace {

const char* const ProgramSettingsKey = "Software\\Hollowfen\\Glimmerant";

// "TMainForm TAnimForm ...": what a process shows, for failure messages.
std::string WindowClassesOf(DWORD Process) {
  std::string list;
  for (HWND w : WindowsOf(Process)) list += ClassOf(w) + " ";
  return list;
}

// The program started on a project, and its main window once it has both image windows.
class TProgram {
public:
  explicit TProgram(const std::string& Project) {
    const std::string exe = ProgramFolder() + "Glimmerant.exe";
    std::string line = "\"" + exe + "\" \"" + Project + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info_))
      return;
    // The caption names the project once it has loaded.
    const bool up = WaitFor([&] {
      Main = FindWindowOf(info_.dwProcessId, [](HWND w) { return WindowText(w).rfind("Glimmerant - ", 0) == 0; });
      return Main && ImageWindows().size() == 2;
    });
    if (!up) Main = nullptr;
  }
  ~TProgram() {
    if (!info_.hProcess) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 1);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  DWORD Id() const { return info_.dwProcessId; }

  std::vector<HWND> ImageWindows() const {
    std::vector<HWND> list;
    HWND client = FindWindowExA(Main, nullptr, "MDIClient", nullptr);
    for (HWND w = client ? GetWindow(client, GW_CHILD) : nullptr; w; w = GetWindow(w, GW_HWNDNEXT))
      if (IsWindowVisible(w)) list.push_back(w);
    return list;
  }
  // A key pressed in the main window (menus live in the program's process, so commands
  // go by their shortcuts and access keys).
  void Key(WORD Key) { PostMessageA(Focus(Main), WM_KEYDOWN, Key, 1); }
  // The window with the keyboard focus in the program, or Fallback.
  HWND Focus(HWND Fallback) const {
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    return GetGUIThreadInfo(info_.dwThreadId, &gui) && gui.hwndFocus ? gui.hwndFocus : Fallback;
  }
  // The item with access key Item of the menu with access key Menu.
  void MenuKey(char Menu, char Item) {
    PostMessageA(Main, WM_SYSCOMMAND, SC_KEYMENU, Menu);
    // The item's key counts only once the menu has dropped down (a busy program is slow).
    WaitFor([&] { return FindWindowOf(Id(), [](HWND w) { return ClassOf(w) == "#32768"; }) != nullptr; });
    PostMessageA(Main, WM_CHAR, WPARAM(Item), 1);
  }
  // The animation window while it shows.
  HWND AnimationWindow() {
    return FindWindowOf(Id(), [](HWND w) { return ClassOf(w) == "TAnimForm"; });
  }
  // Fills in the file dialog that comes up: the name and the filter entry (0-based).
  void ChooseFile(const std::string& Name, int FilterEntry) {
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindowOf(Id(), [](HWND w) { return ClassOf(w) == "#32770"; })); }));
    // Let the dialog finish filling its controls first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (FilterEntry >= 0) {
      HWND types = GetDlgItem(dialog, cmb1);
      // A busy machine fills the list later.
      ASSERT_TRUE(WaitFor([&] { return SendMessageA(types, CB_GETCOUNT, 0, 0) > FilterEntry; }));
      SendMessageA(types, CB_SETCURSEL, WPARAM(FilterEntry), 0);
      // The dialog takes the choice when the list closes on it.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), LPARAM(types));
    }
    HWND name = GetDlgItem(dialog, cmb13);
    if (name && ClassOf(name) == "ComboBox") name = FindWindowExA(name, nullptr, "Edit", nullptr);
    if (!name) name = GetDlgItem(dialog, edt1);
    ASSERT_TRUE(name);
    SendMessageA(name, WM_SETTEXT, 0, LPARAM(Name.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  }
  // Asks the program to quit; true when it ended by itself with exit code 0.
  bool Quit() {
    PostMessageA(Main, WM_CLOSE, 0, 0);
    DWORD code = 1;
    return WaitForSingleObject(info_.hProcess, 15000) == WAIT_OBJECT_0 && GetExitCodeProcess(info_.hProcess, &code) &&
           code == 0;
  }

  HWND Main = nullptr;

private:
  PROCESS_INFORMATION info_{};
};

// An image whose every pixel differs from its neighbours, so a frame that is not exactly
// the image shows.
TLinearBitmap Pattern(int32_t W, int32_t H, int32_t Seed) {
  TLinearBitmap b;
  b.Allocate(W, H, pf24bit);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* p = b.Bits() + y * b.BytesPerLine() + x * 3;
      p[0] = uint8_t(x * 4 + Seed);
      p[1] = uint8_t(y * 5 + 3 * Seed);
      p[2] = uint8_t((x ^ y) * 7 + Seed);
    }
  return b;
}

// Names the two images without a folder, as the demo project does.
class TBareNames : public TAnimationWindows {
public:
  std::string ImageFileName(int32_t Role) override { return Role == 1 ? "one.bmp" : "two.bmp"; }
  bool CloseImageWindows() override { return true; }
  void OpenImageWindow(const std::string& Name, int32_t Role) override { Opened.push_back({Name, Role}); }
  std::string ProjectFolder() override { return ""; }
  std::vector<std::pair<std::string, int32_t>> Opened;
};

bool SameImage(const TLinearBitmap& A, const TLinearBitmap& B) {
  return A.Width() == B.Width() && A.Height() == B.Height() && A.PixelFormat() == B.PixelFormat() &&
         std::equal(A.Bits(), A.Bits() + A.Size(), B.Bits());
}

class EndToEnd : public testing::Test {
protected:
  void SetUp() override {
    InitBMPLoader();
    DeleteKeyTree(HKEY_CURRENT_USER, ProgramSettingsKey);
    SetRawDword(HKEY_CURRENT_USER, ProgramSettingsKey, "ShowPleaseSupport", 0);
  }
  void TearDown() override {
    DeleteKeyTree(HKEY_CURRENT_USER, ProgramSettingsKey);
    DoneBMPLoader();
  }
  // start.glm: a morph of 6 frames with Pairs over One and Two, saved beside it as one.bmp
  // and two.bmp and named without a folder.
  void WriteProject(const TLinearBitmap& One, const TLinearBitmap& Two, const std::vector<TPointPair>& Pairs) {
    One.SaveToFile(Dir.Path("one.bmp"));
    Two.SaveToFile(Dir.Path("two.bmp"));
    TAnimationDef anim;
    InitAnimation(anim);
    anim.Frames = 6;
    anim.AnimationType = 0;
    for (const TPointPair& p : Pairs) {
      const int32_t i = AddPoint(anim, p.X1, p.Y1);
      SetPoint(anim, i, 2, p.X2, p.Y2);
    }
    TBareNames bare;
    SaveAnimation(anim, Dir.Path("start.glm"), bare);
    FreeAnimation(anim);
  }
  TTempDir Dir;
};

const std::vector<TPointPair> ProjectPairs = {{0, 0, 0, 0},     {47, 0, 47, 0},   {0, 35, 0, 35},
                                              {47, 35, 47, 35}, {20, 15, 28, 20}, {30, 10, 22, 12}};

TEST_F(EndToEnd, ConnectRunExportSaveAndReopen) {
  const TLinearBitmap one = Pattern(48, 36, 0), two = Pattern(48, 36, 90);
  const std::vector<TPointPair>& pairs = ProjectPairs;
  WriteProject(one, two, pairs);

  {
    TProgram program(Dir.Path("start.glm"));
    ASSERT_TRUE(program.Main) << "the program did not come up with both image windows";
    EXPECT_EQ(WindowText(program.Main), "Glimmerant - start");

    // Run connects the points first (the window opens only on a mesh), then plays once by
    // itself; Escape closes it.
    program.Key(VK_F9);
    HWND run = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (run = program.AnimationWindow()); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    PostMessageA(program.Focus(run), WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(run); })) << "the animation window stayed";

    // Export to numbered files: the second filter entry is not the video one, so the
    // extension chooses the format. The window closes by itself after the last frame.
    program.MenuKey('a', 'v');  // "&Animation", "Save as &video..."
    program.ChooseFile(Dir.Path("frame.bmp"), 1);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(Dir.Path("frame5.bmp")); })) << "export incomplete";
    ASSERT_TRUE(WaitFor([&] { return !program.AnimationWindow(); }));

    program.Key(VK_F12);  // "Save &as..."
    program.ChooseFile(Dir.Path("saved.glm"), -1);
    ASSERT_TRUE(WaitFor([&] { return WindowText(program.Main) == "Glimmerant - saved"; }));
    EXPECT_TRUE(program.Quit());
  }
  EXPECT_FALSE(std::filesystem::exists(Dir.Path("frame6.bmp")));

  // A morph from image 1 to image 2 writes image 1's end first: the end frames are the
  // images themselves, the frames between them neither.
  TLinearBitmap frame;
  frame.LoadFromFile(Dir.Path("frame0.bmp"));
  EXPECT_TRUE(SameImage(frame, one));
  frame.LoadFromFile(Dir.Path("frame5.bmp"));
  EXPECT_TRUE(SameImage(frame, two));
  frame.LoadFromFile(Dir.Path("frame2.bmp"));
  EXPECT_FALSE(SameImage(frame, one) || SameImage(frame, two));

  // The saved project names the images by their full names and holds what was loaded.
  TAnimationDef saved;
  InitAnimation(saved);
  TBareNames windows;
  LoadAnimation(saved, Dir.Path("saved.glm"), windows);
  ASSERT_EQ(windows.Opened.size(), 2u);
  EXPECT_EQ(windows.Opened[0], std::make_pair(Dir.Path("one.bmp"), 1));
  EXPECT_EQ(windows.Opened[1], std::make_pair(Dir.Path("two.bmp"), 2));
  EXPECT_EQ(saved.Frames, 6);
  EXPECT_EQ(saved.AnimationType, 0);
  ASSERT_EQ(saved.PointCount, int32_t(pairs.size()));
  for (int32_t i = 1; i <= saved.PointCount; ++i) EXPECT_EQ(saved.Pair(i), pairs[size_t(i - 1)]) << i;

  // And the program opens it again.
  TProgram again(Dir.Path("saved.glm"));
  ASSERT_TRUE(again.Main);
  EXPECT_EQ(WindowText(again.Main), "Glimmerant - saved");
  EXPECT_TRUE(again.Quit());
  FreeAnimation(saved);
}

// A ".gif" name without the video filter writes one animated GIF of every frame, which an
// independent reader (ffprobe, on the host after the tests) reads back.
TEST_F(EndToEnd, AnimatedGifExportWritesEveryFrame) {
  WriteProject(Pattern(48, 36, 0), Pattern(48, 36, 90), ProjectPairs);
  TProgram program(Dir.Path("start.glm"));
  ASSERT_TRUE(program.Main) << "the program did not come up with both image windows";
  program.MenuKey('a', 'v');  // "&Animation", "Save as &video..."
  program.ChooseFile(Dir.Path("clip.gif"), 1);
  HWND setup = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    setup = FindWindowOf(program.Id(), [](HWND w) { return ClassOf(w) == "TAVISetupForm" && IsWindowVisible(w); });
    return setup != nullptr;
  })) << "no export settings; the program shows " << WindowClassesOf(program.Id());
  ASSERT_TRUE(WaitFor([&] {
    HWND focus = program.Focus(nullptr);
    return focus && (focus == setup || IsChild(setup, focus));
  }));
  PostMessageA(program.Focus(setup), WM_KEYDOWN, VK_RETURN, 1);  // OK: 15 frames a second
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(Dir.Path("clip.gif")); })) << "no GIF written";
  ASSERT_TRUE(WaitFor([&] { return !program.AnimationWindow(); }));
  EXPECT_TRUE(program.Quit());
  TGIFImage gif;
  gif.LoadFromFile(Dir.Path("clip.gif"));
  EXPECT_EQ(gif.Images.Count(), 6);
  EXPECT_EQ(gif.Width(), 48);
  std::string probe = GLIM_AVI_PROBE_DIR;
  std::replace(probe.begin(), probe.end(), '/', '\\');
  std::filesystem::create_directories(probe);
  std::filesystem::copy_file(Dir.Path("clip.gif"), probe + "\\morph.gif", std::filesystem::copy_options::overwrite_existing);
  std::ofstream(probe + "\\morph.expect", std::ios::binary)
      << "codec_name=gif\ncodec_type=video\nwidth=48\nheight=36\nnb_read_frames=" << gif.Images.Count() << "\n";
}

}  // namespace
