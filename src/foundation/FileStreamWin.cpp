// TFileStream on Win32 file handles.
#include <windows.h>

#include "FileStreamBackend.h"

namespace FileBackend {
namespace {
HANDLE H(THandle Handle) { return reinterpret_cast<HANDLE>(Handle); }
}  // namespace

THandle Open(const std::string& FileName, TOpenMode Mode) {
  DWORD access = (Mode.Read ? GENERIC_READ : 0) | (Mode.Write ? GENERIC_WRITE : 0);
  DWORD share = (Mode.ShareRead ? FILE_SHARE_READ : 0) | (Mode.ShareWrite ? FILE_SHARE_WRITE : 0);
  HANDLE h = CreateFileA(FileName.c_str(), access, share, nullptr, Mode.Create ? CREATE_ALWAYS : OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? TFileStream::InvalidHandle : reinterpret_cast<THandle>(h);
}

bool Read(THandle Handle, void* Buffer, int32_t Count, int32_t& Done) {
  DWORD n = 0;
  BOOL ok = ReadFile(H(Handle), Buffer, static_cast<DWORD>(Count), &n, nullptr);
  Done = static_cast<int32_t>(n);
  return ok != FALSE;
}

bool Write(THandle Handle, const void* Buffer, int32_t Count, int32_t& Done) {
  DWORD n = 0;
  BOOL ok = WriteFile(H(Handle), Buffer, static_cast<DWORD>(Count), &n, nullptr);
  Done = static_cast<int32_t>(n);
  return ok != FALSE;
}

bool GetPosition(THandle Handle, int64_t& Position) {
  LARGE_INTEGER zero{}, pos{};
  if (!SetFilePointerEx(H(Handle), zero, &pos, FILE_CURRENT)) return false;
  Position = pos.QuadPart;
  return true;
}

bool GetSize(THandle Handle, int64_t& Size) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(H(Handle), &size)) return false;
  Size = size.QuadPart;
  return true;
}

bool SetPosition(THandle Handle, int64_t Position) {
  LARGE_INTEGER pos{};
  pos.QuadPart = Position;
  return SetFilePointerEx(H(Handle), pos, nullptr, FILE_BEGIN) != FALSE;
}

bool Truncate(THandle Handle) { return SetEndOfFile(H(Handle)) != FALSE; }

bool Flush(THandle Handle) { return FlushFileBuffers(H(Handle)) != FALSE; }

bool Close(THandle Handle) { return CloseHandle(H(Handle)) != FALSE; }

bool Delete(const std::string& FileName) { return DeleteFileA(FileName.c_str()) != FALSE; }
}  // namespace FileBackend

std::string LastErrorMessage() {
  DWORD code = GetLastError();
  char buf[512];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf,
                           sizeof buf, nullptr);
  // The system ends its texts with a full stop and a line break; messages go on after them.
  while (n > 0 && (static_cast<unsigned char>(buf[n - 1]) <= ' ' || buf[n - 1] == '.')) --n;
  if (n == 0) return "System error " + std::to_string(code);
  return std::string(buf, n);
}
