#include "Streams.h"

#include <algorithm>

#include "FileStreamBackend.h"
#include "ResStrings.h"

void TBaseStream::SetStrictIO(bool Value) { StrictIO = Value; }

bool TBaseStream::NoMoreData() { return Available() == 0; }

void TBaseStream::Flush() {}

const uint8_t* TBaseStream::LookAhead(int32_t, int32_t& Count) {
  Count = 0;
  return nullptr;
}

void TBaseStream::Consume(int32_t) {}

int32_t TBaseStream::LookAheadSize() { return 0; }

void TBaseStream::Close() {}

void TBaseStream::CopyFrom(TBaseStream& Source) {
  const bool wasStrict = Source.StrictIO;
  if (wasStrict) Source.SetStrictIO(false);
  struct TRestore {
    TBaseStream& s;
    bool on;
    ~TRestore() {
      if (on) s.SetStrictIO(true);
    }
  } restore{Source, wasStrict};
  uint8_t buf[4096];
  while (!Source.NoMoreData()) {
    int32_t n = Source.Read(buf, sizeof buf);
    if (n <= 0) break;  // a source that reports data but delivers none must not spin
    Write(buf, n);
  }
}

void TFilterStream::SetStrictIO(bool Value) {
  StrictIO = Value;
  Source->SetStrictIO(Value);
}

int32_t TFilterStream::Write(const void* Buffer, int32_t Count) { return Source->Write(Buffer, Count); }

int32_t TFilterStream::Read(void* Buffer, int32_t Count) { return Source->Read(Buffer, Count); }

int32_t TFilterStream::Available() { return Source->Available(); }

// TFileStream: the portable part. The system calls are in FileStreamWin.cpp and
// FileStreamPosix.cpp. Messages take the system's text before anything else can change
// the error code.

namespace {
[[noreturn]] void RaiseIO(int32_t Id) { throw EInOutError(FormatRes(Id, LastErrorMessage())); }
[[noreturn]] void RaiseIO(int32_t Id, const std::string& FileName) {
  throw EInOutError(FormatRes(Id, FileName, LastErrorMessage()));
}

// Positions are 32-bit; a larger file reads as the first 2 GiB - 1 bytes.
int32_t To32(int64_t Value) { return static_cast<int32_t>(std::min<int64_t>(Value, INT32_MAX)); }
}  // namespace

TFileStream::TFileStream(const std::string& FileName, uint32_t Mode) : FileName(FileName) {
  CanRead = (Mode & fmRead) != 0;
  CanWrite = (Mode & fmWrite) != 0;
  if (!CanRead && !CanWrite) throw EInOutError(LoadResString(SFileNoAccess));
  Handle = FileBackend::Open(FileName, {CanRead, CanWrite, (Mode & fmCreate) != 0, (Mode & fmShareRead) != 0,
                                        (Mode & fmShareWrite) != 0});
  if (Handle == InvalidHandle) RaiseIO(SFileOpenError, FileName);
}

std::unique_ptr<TFileStream> TFileStream::CreateFromHandle(THandle Handle) {
  if (Handle == InvalidHandle) throw EInOutError(LastErrorMessage());
  std::unique_ptr<TFileStream> stream(new TFileStream());
  stream->Handle = Handle;
  stream->CanRead = stream->CanWrite = true;
  return stream;
}

TFileStream::~TFileStream() {
  if (Handle != InvalidHandle) FileBackend::Close(Handle);
}

int32_t TFileStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  int32_t done = 0;
  if (!FileBackend::Write(Handle, Buffer, Count, done)) RaiseIO(SStreamWriteError);
  if (StrictIO && done < Count) throw EInOutError(LoadResString(SReadLessThanExpected));
  return done;
}

int32_t TFileStream::Read(void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  int32_t done = 0;
  if (!FileBackend::Read(Handle, Buffer, Count, done)) RaiseIO(SStreamReadError);
  if (StrictIO && done < Count) throw EInOutError(LoadResString(SReadLessThanExpected));
  return done;
}

int32_t TFileStream::Available() { return GetSize() - GetPosition(); }

void TFileStream::Flush() { FileBackend::Flush(Handle); }

int32_t TFileStream::GetPosition() {
  int64_t pos = 0;
  if (!FileBackend::GetPosition(Handle, pos)) RaiseIO(SStreamIOError);
  return To32(pos);
}

int32_t TFileStream::GetSize() {
  int64_t size = 0;
  if (!FileBackend::GetSize(Handle, size)) RaiseIO(SStreamIOError);
  return To32(size);
}

void TFileStream::SetPosition(int32_t Position) {
  if (!FileBackend::SetPosition(Handle, Position)) RaiseIO(SFileSeekError);
}

void TFileStream::Truncate() {
  if (!FileBackend::Truncate(Handle)) RaiseIO(SFileTruncateError, FileName);
}

void TFileStream::Close() {
  if (Handle == InvalidHandle) return;
  THandle h = Handle;
  Handle = InvalidHandle;  // a failed close must not be repeated by the destructor
  if (!FileBackend::Close(h)) RaiseIO(SFileCloseError, FileName);
}

void TFileStream::CloseAndDelete() {
  Close();
  if (!FileBackend::Delete(FileName)) RaiseIO(SFileDeleteError, FileName);
}
