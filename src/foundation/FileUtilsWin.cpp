// The Windows half of FileUtils: the program's own file, file searches, the shell and the
// file-type registration.
#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

#include <algorithm>

#include "FileUtils.h"
#include "Registry.h"
#include "ResStrings.h"
#include "Strings.h"

std::string ProgramDirectory;

void InitFileUtils() {
  const std::string exe = ProgramFileName();
  ProgramDirectory = exe.substr(0, exe.rfind('\\') + 1);
}

std::string ProgramFileName() {
  std::string name(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
    // A full buffer means the name was cut off: try again with more room.
    if (n < name.size() || name.size() >= 32768) {
      name.resize(std::min<size_t>(n, name.size()));
      return name;
    }
    name.resize(name.size() * 2);
  }
}

namespace {

// Owns a search handle of FindFirstFile.
class TFindHandle {
public:
  TFindHandle(const std::string& Mask, WIN32_FIND_DATAA& Data) : Handle(FindFirstFileA(Mask.c_str(), &Data)) {}
  ~TFindHandle() {
    if (Handle != INVALID_HANDLE_VALUE) FindClose(Handle);
  }
  TFindHandle(const TFindHandle&) = delete;
  TFindHandle& operator=(const TFindHandle&) = delete;
  bool Found() const { return Handle != INVALID_HANDLE_VALUE; }
  bool Next(WIN32_FIND_DATAA& Data) { return FindNextFileA(Handle, &Data) != 0; }

private:
  HANDLE Handle;
};

bool IsDirectory(const WIN32_FIND_DATAA& Data) { return (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

void AddFilesBelow(const std::string& Folder, TStrings& List) {
  WIN32_FIND_DATAA data;
  TFindHandle find(Folder + "*.*", data);
  if (!find.Found()) return;
  do {
    const std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    if (IsDirectory(data)) AddFilesBelow(Folder + name + '\\', List);
    else List.Add(Folder + name);
  } while (find.Next(data));
}

std::string NormalizedExt(const std::string& Ext) {
  std::string ext = Ext;
  std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  if (ext.empty() || ext[0] != '.') ext.insert(0, 1, '.');
  return ext;
}

std::string WithoutSpaces(std::string S) {
  S.erase(std::remove(S.begin(), S.end(), ' '), S.end());
  return S;
}

void OpenOrCreate(TRegistry& Reg, const std::string& Key) {
  if (!Reg.OpenKey(Key, true)) throw ERegistryException(FormatRes(SRegCreateFailed, Key));
}

}  // namespace

void FindFiles(const std::string& Mask, TStrings& List, bool Recursive) {
  TStringsUpdate update(List);
  if (Recursive) {
    AddFilesBelow(Mask, List);
    return;
  }
  const std::string folder = Mask.substr(0, Mask.find_last_of("\\:") + 1);
  WIN32_FIND_DATAA data;
  TFindHandle find(Mask, data);
  if (!find.Found()) return;
  do {
    if (!IsDirectory(data)) List.Add(folder + data.cFileName);
  } while (find.Next(data));
}

int32_t ExecuteFile(const std::string& FileName, const std::string& Params, const std::string& Folder,
                    int32_t ShowCmd) {
  HINSTANCE rc = ShellExecuteA(nullptr, "open", FileName.c_str(), Params.empty() ? nullptr : Params.c_str(),
                               Folder.empty() ? nullptr : Folder.c_str(), ShowCmd);
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(rc));
}

std::string JoinCommandLineParams() {
  const std::vector<std::string> items = SplitCommandLine(GetCommandLineA());
  std::string joined;
  for (size_t i = 1; i < items.size(); ++i) {
    if (i > 1) joined += ' ';
    joined += items[i];
  }
  return joined;
}

bool IsFileTypeAssociated(const std::string& Ext, const std::string& FileType) {
  TRegistry reg(HKEY_CLASSES_ROOT);
  if (!reg.OpenKeyReadOnly(NormalizedExt(Ext))) return false;
  // A missing default value reads as empty; one of another type is a read error.
  std::string s;
  if (reg.ValueExists("") && !reg.TryReadString("", s)) return false;
  const size_t dot = s.find('.');
  return (dot == std::string::npos ? std::string() : s.substr(0, dot)) == WithoutSpaces(FileType);
}

void AssociateFileType(const std::string& Ext, const std::string& FileType, const std::string& Description,
                       const std::string& ExeName, int32_t IconIndex) {
  const std::string ext = NormalizedExt(Ext);
  const std::string exe = ExeName.empty() ? ProgramFileName() : ExeName;
  // Icon-like files show themselves as their icon.
  const bool iconLike = ext == ".ico" || ext == ".cur" || ext == ".ani";
  std::string typeKey;
  if (!FileType.empty()) {
    const std::string type = WithoutSpaces(FileType);
    typeKey = !Description.empty() || iconLike ? type + ext : type + '.' + std::to_string(IconIndex);
  } else if (iconLike) {
    return;
  }
  TRegistry reg(HKEY_CLASSES_ROOT);
  OpenOrCreate(reg, ext);
  reg.WriteString("", typeKey);
  if (!typeKey.empty()) {
    OpenOrCreate(reg, typeKey);
    reg.WriteString("", Description);
    if (IconIndex >= 0) {
      OpenOrCreate(reg, typeKey + "\\DefaultIcon");
      reg.WriteString("", iconLike ? std::string("\"%1\"") : '"' + exe + "\"," + std::to_string(IconIndex));
    }
    OpenOrCreate(reg, typeKey + "\\Shell\\Open\\Command");
    reg.WriteString("", '"' + exe + "\" \"%1\"");
  }
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
