#include "Streams.h"

#include <algorithm>

void TBaseStream::SetStrictIO(bool Value) { StrictIO = Value; }

bool TBaseStream::NoMoreData() { return Available() == 0; }

void TBaseStream::Flush() {}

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
