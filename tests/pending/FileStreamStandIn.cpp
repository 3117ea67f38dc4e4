// A stdio file stream in place of the real TFileStream while it is missing from the core.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Streams.h"

namespace {
FILE* File(TFileStream::THandle h) { return reinterpret_cast<FILE*>(h); }
}  // namespace

TFileStream::TFileStream(const std::string& Name, uint32_t Mode) : FileName(Name) {
  if (!(Mode & (fmRead | fmWrite))) throw EStreamCreate("Invalid file access mode");
  CanRead = Mode & fmRead;
  CanWrite = Mode & fmWrite;
  const char* mode = Mode & fmCreate ? (CanRead ? "w+b" : "wb") : (CanWrite ? "r+b" : "rb");
  FILE* f = std::fopen(Name.c_str(), mode);
  if (!f) throw EInOutError("Cannot open file \"" + Name + "\". " + std::strerror(errno));
  Handle = reinterpret_cast<THandle>(f);
}

TFileStream::~TFileStream() {
  if (Handle != InvalidHandle) std::fclose(File(Handle));
}

int32_t TFileStream::Write(const void* Buffer, int32_t Count) {
  const auto n = static_cast<int32_t>(std::fwrite(Buffer, 1, size_t(Count), File(Handle)));
  if (StrictIO && n < Count) throw EInOutError("Read less than expected");
  return n;
}

int32_t TFileStream::Read(void* Buffer, int32_t Count) {
  const auto n = static_cast<int32_t>(std::fread(Buffer, 1, size_t(Count), File(Handle)));
  if (StrictIO && n < Count) throw EInOutError("Read less than expected");
  return n;
}

int32_t TFileStream::Available() { return GetSize() - GetPosition(); }

void TFileStream::Flush() { std::fflush(File(Handle)); }

int32_t TFileStream::GetPosition() { return static_cast<int32_t>(std::ftell(File(Handle))); }

int32_t TFileStream::GetSize() {
  const long pos = std::ftell(File(Handle));
  std::fseek(File(Handle), 0, SEEK_END);
  const long size = std::ftell(File(Handle));
  std::fseek(File(Handle), pos, SEEK_SET);
  return static_cast<int32_t>(size);
}

void TFileStream::SetPosition(int32_t Position) { std::fseek(File(Handle), Position, SEEK_SET); }

void TFileStream::Truncate() { throw EInOutError("Truncate is not available"); }

void TFileStream::CloseAndDelete() {
  std::fclose(File(Handle));
  Handle = InvalidHandle;
  std::remove(FileName.c_str());
}
