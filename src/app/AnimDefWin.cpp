#include <windows.h>

#include "AnimDefBackend.h"

namespace AnimDefBackend {

bool Exists(const std::string& FileName) {
  const DWORD attributes = GetFileAttributesA(FileName.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MoveReplacing(const std::string& From, const std::string& To) {
  return MoveFileExA(From.c_str(), To.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool Remove(const std::string& FileName) { return DeleteFileA(FileName.c_str()) != FALSE; }

}  // namespace AnimDefBackend
