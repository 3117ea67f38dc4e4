// Uninstall.exe: records the installation in the system's list of installed programs ("*")
// or removes what "Install.ini" lists. No window of its own; it talks through message boxes.
// It links nothing of the main program.
#include <windows.h>
#include <shlobj.h>

#include <fstream>
#include <sstream>
#include <string>

#include "UninstallPlan.h"

namespace uninstall {
namespace {

const char* const Caption = "Uninstall";

class ESystem : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

std::string SystemMessage(DWORD Code) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, Code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = n ? std::string(text, n) : "System error " + std::to_string(Code);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' '))
    message.pop_back();
  return message;
}

[[noreturn]] void RaiseSystemError(DWORD Code, const std::string& What) {
  throw ESystem(What + ":\r" + SystemMessage(Code));
}

class TKey {
public:
  TKey(HKEY Root, const std::string& Path) {
    const LONG rc = RegCreateKeyExA(Root, Path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                    &Key, nullptr);
    if (rc != ERROR_SUCCESS) RaiseSystemError(rc, "Cannot create the registry key " + Path);
  }
  ~TKey() { RegCloseKey(Key); }
  TKey(const TKey&) = delete;
  TKey& operator=(const TKey&) = delete;
  void WriteString(const char* Name, const std::string& Value) {
    const LONG rc = RegSetValueExA(Key, Name, 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                                   static_cast<DWORD>(Value.size() + 1));
    if (rc != ERROR_SUCCESS) RaiseSystemError(rc, std::string("Cannot write the registry value ") + Name);
  }

private:
  HKEY Key = nullptr;
};

struct THandles {
  PROCESS_INFORMATION Info{};
  ~THandles() {
    if (Info.hThread) CloseHandle(Info.hThread);
    if (Info.hProcess) CloseHandle(Info.hProcess);
  }
};

// Command lines are quoted, so folders with blanks ("Program Files") work.
void StartProcess(const std::string& Application, const std::string& CommandLine, DWORD Priority, WORD Show,
                  const std::string& Folder) {
  STARTUPINFOA start{};
  start.cb = sizeof(start);
  start.dwFlags = STARTF_USESHOWWINDOW;
  start.wShowWindow = Show;
  std::string command = CommandLine;
  THandles handles;
  if (!CreateProcessA(Application.c_str(), command.data(), nullptr, nullptr, FALSE, Priority, nullptr,
                      Folder.empty() ? nullptr : Folder.c_str(), &start, &handles.Info)) {
    RaiseSystemError(GetLastError(), "Cannot start " + Application);
  }
}

std::string ProgramFile() {
  char buffer[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof(buffer));
  if (n == 0 || n >= sizeof(buffer)) RaiseSystemError(GetLastError(), "Cannot find the uninstaller's own file");
  return std::string(buffer, n);
}

Lines ReadInstallList(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) RaiseSystemError(GetLastError(), "Cannot open file \"" + FileName + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  return SplitLines(text.str());
}

std::string SpecialFolder(int Id) {
  char path[MAX_PATH + 1] = {};
  if (!SHGetSpecialFolderPathA(nullptr, path, Id, FALSE)) return {};
  return path;
}

class TUninstaller {
public:
  TUninstaller() : Program(ProgramFile()), InstallFolder(Program.substr(0, Program.rfind('\\') + 1)) {}

  void RegisterInstallation() {
    const RegistrationPlan plan = PlanRegistration(ReadInstallList(InstallFolder + "Install.ini"), Program,
                                                   InstallFolder);
    {
      TKey key(HKEY_LOCAL_MACHINE, plan.KeyPath);
      key.WriteString("DisplayName", plan.DisplayName);
      key.WriteString("UninstallString", plan.UninstallString);
      if (!plan.DisplayIcon.empty()) key.WriteString("DisplayIcon", plan.DisplayIcon);
    }
    if (!plan.RunFile.empty()) {
      StartProcess(plan.RunFile, '"' + plan.RunFile + '"', NORMAL_PRIORITY_CLASS, SW_SHOWNORMAL, InstallFolder);
    }
  }

  void RemoveInstallation() {
    const SpecialFolders special{SpecialFolder(CSIDL_PROGRAMS), SpecialFolder(CSIDL_STARTMENU),
                                 SpecialFolder(CSIDL_STARTUP), SpecialFolder(CSIDL_DESKTOP)};
    const RemovalPlan plan = PlanRemoval(ReadInstallList(InstallFolder + "Install.ini"), InstallFolder, special);
    const std::string question = "Do you wish to remove " + plan.Name + " from the computer?";
    if (MessageBoxA(nullptr, question.c_str(), Caption, MB_YESNO | MB_ICONWARNING) != IDYES) return;

    if (!plan.UninstallKey.empty()) DeleteKey(HKEY_LOCAL_MACHINE, plan.UninstallKey);
    for (const std::string& key : plan.LocalMachineKeys) DeleteKey(HKEY_LOCAL_MACHINE, key);
    for (const std::string& key : plan.CurrentUserKeys) DeleteKey(HKEY_CURRENT_USER, key);
    for (const std::string& key : plan.ClassesRootKeys) DeleteKey(HKEY_CLASSES_ROOT, key);

    for (const std::string& file : plan.Files) DeleteListedFile(file);
    if (!ErrorText.empty()) {
      const std::string text = "Some files could not be deleted:\r" + ErrorText;
      MessageBoxA(nullptr, text.c_str(), Caption, MB_OK | MB_ICONWARNING);
    }

    char temp[MAX_PATH + 1];
    const DWORD n = GetTempPathA(sizeof(temp), temp);
    if (n == 0 || n > MAX_PATH) RaiseSystemError(GetLastError(), "Cannot find the temporary folder");
    const std::string tempFolder(temp, n);
    const std::string batch = tempFolder + BatchFileName;
    WriteBatchFile(batch, JoinLines(BatchLines(plan, Program, InstallFolder, batch)));
    // The batch file works from the temporary folder: one inside the installation folder
    // would keep that folder in use.
    StartProcess(CommandInterpreter(), "cmd.exe /s /c \"\"" + batch + "\"\"", IDLE_PRIORITY_CLASS, SW_SHOWMINNOACTIVE,
                 tempFolder);
  }

private:
  std::string Program;
  std::string InstallFolder;
  std::string ErrorText;

  // A key that cannot be deleted (missing, or no rights) is passed over.
  static void DeleteKey(HKEY Root, const std::string& Path) { RegDeleteTreeA(Root, Path.c_str()); }

  void DeleteListedFile(const std::string& FileName) {
    const DWORD attributes = GetFileAttributesA(FileName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;  // a missing file is no failure
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(FileName.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!DeleteFileA(FileName.c_str())) {
      ErrorText += FileName + "\r  \t" + SystemMessage(GetLastError()) + "\r";
    }
  }

  // cmd.exe reads a batch file in the OEM code page; the names come in the ANSI one.
  static void WriteBatchFile(const std::string& FileName, const std::string& Text) {
    std::string oem(Text);
    if (!oem.empty()) CharToOemBuffA(Text.c_str(), oem.data(), static_cast<DWORD>(oem.size()));
    HANDLE file = CreateFileA(FileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) RaiseSystemError(GetLastError(), "Cannot create file \"" + FileName + "\"");
    DWORD written = 0;
    const BOOL ok = WriteFile(file, oem.data(), static_cast<DWORD>(oem.size()), &written, nullptr);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok || written != oem.size()) RaiseSystemError(error, "Cannot write file \"" + FileName + "\"");
  }

  static std::string CommandInterpreter() {
    char system[MAX_PATH + 1];
    const UINT n = GetSystemDirectoryA(system, sizeof(system));
    if (n == 0 || n > MAX_PATH) RaiseSystemError(GetLastError(), "Cannot find the system folder");
    return std::string(system, n) + "\\cmd.exe";
  }
};

}  // namespace

int UninstallMain(const std::string& FirstArgument) {
  try {
    TUninstaller uninstaller;
    if (FirstArgument == "*") uninstaller.RegisterInstallation();
    else uninstaller.RemoveInstallation();
  } catch (const std::exception& e) {
    MessageBoxA(nullptr, e.what(), Caption, MB_OK | MB_ICONERROR);
    return 1;
  }
  return 0;
}

}  // namespace uninstall

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::string first;
  if (__argc > 1) first = __argv[1];
  return uninstall::UninstallMain(first);
}
