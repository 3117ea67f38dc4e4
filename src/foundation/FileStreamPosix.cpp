// TFileStream on POSIX file descriptors. The share bits have no equivalent and are ignored.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileStreamBackend.h"

namespace FileBackend {
namespace {
int Fd(THandle Handle) { return static_cast<int>(Handle); }

// Repeats Call(bytes done so far) until Count bytes have moved, the end of the file (0)
// or an error; interrupted calls are retried.
template <typename TCall>
bool Transfer(int32_t Count, int32_t& Done, TCall Call) {
  Done = 0;
  while (Done < Count) {
    ssize_t n = Call(Done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    Done += static_cast<int32_t>(n);
  }
  return true;
}
}  // namespace

THandle Open(const std::string& FileName, TOpenMode Mode) {
  int flags = Mode.Read && Mode.Write ? O_RDWR : Mode.Write ? O_WRONLY : O_RDONLY;
  if (Mode.Create) flags |= O_CREAT | O_TRUNC;
  int fd;
  do fd = ::open(FileName.c_str(), flags | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd < 0 ? TFileStream::InvalidHandle : fd;
}

bool Read(THandle Handle, void* Buffer, int32_t Count, int32_t& Done) {
  auto p = static_cast<char*>(Buffer);
  return Transfer(Count, Done, [&](int32_t At) { return ::read(Fd(Handle), p + At, size_t(Count - At)); });
}

// Keeps writing after a short count: a full disk then reports its error.
bool Write(THandle Handle, const void* Buffer, int32_t Count, int32_t& Done) {
  auto p = static_cast<const char*>(Buffer);
  return Transfer(Count, Done, [&](int32_t At) { return ::write(Fd(Handle), p + At, size_t(Count - At)); });
}

bool GetPosition(THandle Handle, int64_t& Position) {
  off_t pos = ::lseek(Fd(Handle), 0, SEEK_CUR);
  Position = pos;
  return pos >= 0;
}

bool GetSize(THandle Handle, int64_t& Size) {
  struct stat st;
  if (::fstat(Fd(Handle), &st) != 0) return false;
  Size = st.st_size;
  return true;
}

bool SetPosition(THandle Handle, int64_t Position) {
  return ::lseek(Fd(Handle), static_cast<off_t>(Position), SEEK_SET) >= 0;
}

bool Truncate(THandle Handle) {
  off_t pos = ::lseek(Fd(Handle), 0, SEEK_CUR);
  return pos >= 0 && ::ftruncate(Fd(Handle), pos) == 0;
}

bool Flush(THandle Handle) { return ::fsync(Fd(Handle)) == 0; }

// No retry on EINTR: the descriptor is released either way.
bool Close(THandle Handle) { return ::close(Fd(Handle)) == 0; }

bool Delete(const std::string& FileName) { return ::unlink(FileName.c_str()) == 0; }
}  // namespace FileBackend

namespace {
// strerror_r comes in two flavours; both are handled.
[[maybe_unused]] const char* ErrorText(const char* Gnu, const char*) { return Gnu; }
[[maybe_unused]] const char* ErrorText(int Xsi, const char* Buffer) { return Xsi == 0 ? Buffer : "Unknown error"; }
}  // namespace

std::string LastErrorMessage() {
  int code = errno;
  char buf[256] = {};
  return ErrorText(::strerror_r(code, buf, sizeof buf), buf);
}
