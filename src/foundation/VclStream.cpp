#include "VclStream.h"

#include "ResStrings.h"

void TStream::SetSize(int32_t) {}

int32_t TStream::GetSize() {
  const int32_t pos = Seek(0, soFromCurrent);
  const int32_t size = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return size;
}

TVclStream::TVclStream(TBaseStream& Stream) : Stream(&Stream) { Stream.SetStrictIO(false); }

int32_t TVclStream::Read(void* Buffer, int32_t Count) { return Stream->Read(Buffer, Count); }

int32_t TVclStream::Write(const void* Buffer, int32_t Count) { return Stream->Write(Buffer, Count); }

int32_t TVclStream::Seek(int32_t, int32_t) { throw EStreamError(LoadResString(SSeekNotSupported)); }

int32_t TSeekableVclStream::Seek(int32_t Offset, int32_t Origin) {
  int64_t target;
  switch (Origin) {
    case soFromBeginning: target = Offset; break;
    case soFromCurrent: target = int64_t(Offset) + seekable().GetPosition(); break;
    case soFromEnd: target = int64_t(Offset) + seekable().GetSize(); break;
    default: throw EStreamError(LoadResString(SUnknownSeekOrigin));
  }
  const int32_t size = seekable().GetSize();
  if (target > size) target = size;
  seekable().SetPosition(static_cast<int32_t>(target));  // a negative target raises there
  return static_cast<int32_t>(target);
}

void TSeekableVclStream::SetSize(int32_t NewSize) {
  TSeekableStream& s = seekable();
  const int32_t old = s.GetPosition();
  if (NewSize >= s.GetSize()) return;  // the stream is never grown here
  s.SetPosition(NewSize);
  s.Truncate();
  if (old < NewSize) s.SetPosition(old);
}

TVclFilterStream::TVclFilterStream(TStream& Stream) : Stream(&Stream) {
  CanRead = true;
  CanWrite = true;
}

int32_t TVclFilterStream::Write(const void* Buffer, int32_t Count) { return Stream->Write(Buffer, Count); }

int32_t TVclFilterStream::Read(void* Buffer, int32_t Count) { return Stream->Read(Buffer, Count); }

int32_t TVclFilterStream::Available() { return Stream->GetSize() - Stream->GetPosition(); }

int32_t TVclFilterStream::GetPosition() { return Stream->GetPosition(); }

int32_t TVclFilterStream::GetSize() { return Stream->GetSize(); }

void TVclFilterStream::SetPosition(int32_t Position) { Stream->Seek(Position, soFromBeginning); }

void TVclFilterStream::Truncate() { Stream->SetSize(Stream->GetPosition()); }
