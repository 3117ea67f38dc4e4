// The file-system calls of the project reader and writer, one backend per platform
// (AnimDefWin.cpp, AnimDefPosix.cpp). Failures leave the system error for
// LastErrorMessage.
#pragma once
#include <string>

namespace AnimDefBackend {
// A file (not a folder) of that name exists.
bool Exists(const std::string& FileName);
// Moves From to To, replacing a file To.
bool MoveReplacing(const std::string& From, const std::string& To);
bool Remove(const std::string& FileName);
// The separator of folders in file names.
#ifdef _WIN32
constexpr char PathDelimiter = '\\';
#else
constexpr char PathDelimiter = '/';
#endif
}  // namespace AnimDefBackend
