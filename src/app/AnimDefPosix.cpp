#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "AnimDefBackend.h"

namespace AnimDefBackend {

bool Exists(const std::string& FileName) {
  struct stat s;
  return ::stat(FileName.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

bool MoveReplacing(const std::string& From, const std::string& To) { return std::rename(From.c_str(), To.c_str()) == 0; }

bool Remove(const std::string& FileName) { return ::unlink(FileName.c_str()) == 0; }

}  // namespace AnimDefBackend
