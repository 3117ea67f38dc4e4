// Uninstall.exe on a copy installed into a temporary folder (with a blank and a "%" in its
// name), started as its own process and answered through its message boxes.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "RegistryTestUtil.h"
#include "TestUtil.h"
#include "WinTestUtil.h"

namespace {

namespace fs = std::filesystem;

const char* const EntryName = "GlimmerantUninstallTest";
const std::string EntryKey = std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + EntryName;
const std::string UserKey = std::string(TestKey) + "\\Uninstall";
const char* const ClassKey = "GlimmerantUninstallTest.type";

bool KeyExists(HKEY Root, const std::string& Key) {
  HKEY k;
  if (RegOpenKeyExA(Root, Key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

class UninstallTest : public testing::Test {
protected:
  void SetUp() override {
    Folder = Temp.Path("Glim 100%") + "\\";
    fs::create_directories(Folder + "Lang");
    fs::copy_file(ProgramFolder() + "Uninstall.exe", Folder + "Uninstall.exe");
    fs::copy_file(ProgramFolder() + "testhelpers\\GlimTestRunMark.exe", Folder + "Run Mark.exe");
    for (const char* f : {"Program.dll", "ReadOnly.txt", "Lang\\Deutsch.lrs", "Kept.txt"}) WriteWholeFile(Folder + f, {1});
    SetFileAttributesA((Folder + "ReadOnly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    std::ofstream(Folder + "Install.ini", std::ios::binary)
        << "Name=" << EntryName << "\r\nIcon=Run Mark.exe\r\nRun=Run Mark.exe\r\n"
        << ":3\r\nProgram.dll\r\nReadOnly.txt\r\nMissing.txt\r\nLang\\Deutsch.lrs\r\nLang\\\r\n"
        << "Run Mark.exe\r\nStarted.txt\r\nInstall.ini\r\n"
        << ":2\r\n" << UserKey << "\r\n:8\r\n" << ClassKey << "\r\n\r\n";
    SetRawString(HKEY_CURRENT_USER, UserKey + "\\Sub", "V", "x");
    SetRawString(HKEY_CLASSES_ROOT, ClassKey, "", "y");
    Batch = fs::temp_directory_path().string() + "\\Uninstall66982.bat";
    fs::remove(Batch);
  }
  void TearDown() override {
    // The test entries never stay in the list of installed programs.
    DeleteKeyTree(HKEY_LOCAL_MACHINE, EntryKey);
    DeleteKeyTree(HKEY_CURRENT_USER, TestKey);
    DeleteKeyTree(HKEY_CLASSES_ROOT, ClassKey);
    SetFileAttributesA((Folder + "ReadOnly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    std::error_code ec;
    fs::remove(Batch, ec);
  }

  // Starts the copy with Arguments; Answer (IDYES, IDNO, or 0 for none expected) goes to its
  // question. Returns the texts of the message boxes it showed.
  std::vector<std::string> RunUninstaller(const std::string& Arguments, int Answer) {
    const std::string exe = Folder + "Uninstall.exe";
    std::string line = '"' + exe + '"' + (Arguments.empty() ? "" : " " + Arguments);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::vector<std::string> shown;
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      ADD_FAILURE() << "cannot start " << exe;
      return shown;
    }
    // Each box is answered: the question with Answer, any other with OK.
    while (WaitForSingleObject(pi.hProcess, 20) == WAIT_TIMEOUT) {
      HWND box = FindWindowOf(pi.dwProcessId, [](HWND w) { return ClassOf(w) == "#32770"; });
      if (!box) continue;
      EXPECT_EQ(WindowText(box), "Uninstall");
      char text[1024] = {};
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      shown.push_back(text);
      const bool question = GetDlgItem(box, IDYES) != nullptr;
      PostMessageA(box, WM_COMMAND, question ? (Answer ? Answer : IDNO) : IDOK, 0);
      WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000);
      if (shown.size() > 5) {
        TerminateProcess(pi.hProcess, 1);
        break;
      }
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return shown;
  }

  bool Exists(const std::string& Name) const { return fs::exists(Folder + Name); }

  TTempDir Temp;
  std::string Folder;
  std::string Batch;
};

}  // namespace

TEST_F(UninstallTest, StarRecordsTheInstallationAndStartsTheProgram) {
  EXPECT_TRUE(RunUninstaller("*", 0).empty());
  EXPECT_EQ(GetRawString(HKEY_LOCAL_MACHINE, EntryKey, "DisplayName"), EntryName);
  EXPECT_EQ(GetRawString(HKEY_LOCAL_MACHINE, EntryKey, "UninstallString"), Folder + "Uninstall.exe");
  EXPECT_EQ(GetRawString(HKEY_LOCAL_MACHINE, EntryKey, "DisplayIcon"), Folder + "Run Mark.exe");
  EXPECT_TRUE(WaitFor([&] { return Exists("Started.txt"); }));
  // The started program may still be ending; its file goes once it has.
  WaitFor([&] {
    std::error_code ec;
    fs::remove(Folder + "Run Mark.exe", ec);
    return !Exists("Run Mark.exe");
  });
}

TEST_F(UninstallTest, NoChangesNothing) {
  SetRawString(HKEY_LOCAL_MACHINE, EntryKey, "DisplayName", EntryName);
  const std::vector<std::string> shown = RunUninstaller("", IDNO);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::string("Do you wish to remove ") + EntryName + " from the computer?");
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, EntryKey));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, UserKey));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, ClassKey));
  for (const char* f : {"Program.dll", "ReadOnly.txt", "Lang\\Deutsch.lrs", "Uninstall.exe"}) EXPECT_TRUE(Exists(f)) << f;
  EXPECT_FALSE(fs::exists(Batch));
}

TEST_F(UninstallTest, YesRemovesTheListedKeysAndFilesAndTheBatchFileTheRest) {
  SetRawString(HKEY_LOCAL_MACHINE, EntryKey, "DisplayName", EntryName);
  // A missing listed file and a read-only one give no error box: only the question shows.
  EXPECT_EQ(RunUninstaller("", IDYES).size(), 1u);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, EntryKey));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, UserKey));  // with its sub-key
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ClassKey));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, TestKey));
  // The batch file removes the emptied folder, the uninstaller, then itself; an unlisted
  // file keeps the installation folder.
  EXPECT_TRUE(WaitFor([&] { return !Exists("Lang") && !Exists("Uninstall.exe") && !fs::exists(Batch); }, 30000));
  EXPECT_TRUE(Exists("Kept.txt"));
  for (const char* f : {"Program.dll", "ReadOnly.txt", "Run Mark.exe", "Install.ini"}) EXPECT_FALSE(Exists(f)) << f;

  // With that file gone, the next removal takes the folder as well.
  fs::remove(Folder + "Kept.txt");
  fs::copy_file(ProgramFolder() + "Uninstall.exe", Folder + "Uninstall.exe");
  std::ofstream(Folder + "Install.ini", std::ios::binary) << "Name=" << EntryName << "\r\n:3\r\nInstall.ini\r\n";
  EXPECT_EQ(RunUninstaller("", IDYES).size(), 1u);
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(Temp.Path("Glim 100%")) && !fs::exists(Batch); }, 30000));
}

TEST_F(UninstallTest, DamagedListsChangeNothing) {
  // An entry outside the folders is refused before the question.
  std::ofstream(Folder + "Install.ini", std::ios::binary) << "Name=" << EntryName << "\r\n:3\r\nProgram.dll\r\n..\\Glim 100%\\Kept.txt\r\n";
  std::vector<std::string> shown = RunUninstaller("", 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("..\\Glim 100%\\Kept.txt"), std::string::npos) << shown[0];
  EXPECT_TRUE(Exists("Program.dll") && Exists("Kept.txt"));

  // Without a Name nothing is recorded, and nothing is started.
  std::ofstream(Folder + "Install.ini", std::ios::binary) << "Run=Run Mark.exe\r\n:3\r\n";
  shown = RunUninstaller("*", 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Install.ini gives no Name for the installation.");
  EXPECT_FALSE(Exists("Started.txt"));
}
