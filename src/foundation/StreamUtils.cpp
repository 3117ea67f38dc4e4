#include "StreamUtils.h"

#include <algorithm>
#include <exception>

#include "BufStream.h"
#include "ClassName.h"

void FreeStreamChain(TFilterStream* Stream) {
  std::exception_ptr first;
  TBaseStream* link = Stream;
  while (link) {
    try {
      link->Close();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
    auto filter = dynamic_cast<TFilterStream*>(link);
    TBaseStream* next = filter ? filter->Source : nullptr;
    delete link;
    link = next;
  }
  if (first) std::rethrow_exception(first);
}

void TStreamChainDeleter::operator()(TFilterStream* Stream) const noexcept {
  try {
    FreeStreamChain(Stream);
  } catch (...) {
    // Dropped on purpose: this is the clean-up path after another error.
  }
}

TStreamChain<TBufferedStream> OpenBufferedFile(const std::string& FileName, bool ForWriting) {
  auto file = std::make_unique<TFileStream>(FileName, ForWriting ? fmRead | fmWrite | fmCreate | fmShareRead
                                                                 : fmRead | fmShareRead);
  TStreamChain<TBufferedStream> chain(ForWriting ? new TBufferedStream(0, -1, file.get())
                                                 : new TBufferedStream(-1, 0, file.get()));
  file.release();  // owned by the chain now
  return chain;
}

int32_t ReadAvailable(TBaseStream& Source, void* Buffer, int32_t Count) {
  auto* out = static_cast<uint8_t*>(Buffer);
  int32_t got = 0;
  while (got < Count) {
    const int32_t n = Source.Read(out + got, Count - got);
    if (n <= 0) break;
    got += n;
  }
  return got;
}

void CopyStream(TBaseStream& Source, TBaseStream* Dest, int32_t Count) {
  uint8_t buf[4096];
  int32_t copied = 0;
  while (copied < Count && !Source.NoMoreData()) {
    const int32_t n = Source.Read(buf, std::min<int32_t>(Count - copied, sizeof buf));
    if (n <= 0) break;  // a source that reports data but delivers none must not spin
    if (Dest) Dest->Write(buf, n);
    copied += n;
  }
}

void TStreamClass::SaveToStream(TBaseStream& Stream) {
  throw Exception(ClassNameOf(*this) + ".SaveToStream not implemented");
}

void TStreamClass::LoadFromStream(TBaseStream& Stream) {
  throw Exception(ClassNameOf(*this) + ".LoadFromStream not implemented");
}

void TStreamClass::SaveToFile(const std::string& FileName) {
  auto chain = OpenBufferedFile(FileName, true);
  SaveToStream(*chain);
  FreeStreamChain(chain);
}

void TStreamClass::LoadFromFile(const std::string& FileName) {
  auto chain = OpenBufferedFile(FileName, false);
  LoadFromStream(*chain);
  FreeStreamChain(chain);
}
