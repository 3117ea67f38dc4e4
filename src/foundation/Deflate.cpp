#include "Deflate.h"

#include <algorithm>

#include "DeflateWriter.h"
#include "Inflate.h"
#include "ResStrings.h"

TDeflateStream::TDeflateStream(TBaseStream* Source, int32_t Mode, int32_t MinMatchLength) : THuffmanBitStream(Source) {
  CanRead = CanWrite = false;
  const bool compress = Mode != 0 && Source->CanWrite;
  const bool decompress = !compress && Mode != 1 && Source->CanRead;
  if (compress) {
    Encoder = std::make_unique<TDeflateWriter>(BitWriter(), MinMatchLength);
    CanWrite = true;
  } else if (decompress) {
    Decoder = std::make_unique<TInflater>(BitReader());
    CanRead = true;
  }
}

TDeflateStream::~TDeflateStream() {
  try {
    Close();
  } catch (...) {
  }
}

int32_t TDeflateStream::Write(const void* Buffer, int32_t Count) {
  if (!Encoder || Closed) throw EInOutError(LoadResString(SStreamNotOpenForWrite));
  if (Count <= 0) return 0;
  Encoder->Write(static_cast<const uint8_t*>(Buffer), Count);
  return Count;
}

int32_t TDeflateStream::Read(void* Buffer, int32_t Count) {
  if (!Decoder) throw EInOutError(LoadResString(SCannotReadFromStream));
  if (Count <= 0) return 0;
  const int32_t n = Decoder->Read(static_cast<uint8_t*>(Buffer), Count);
  if (n < Count && StrictIO) throw EInOutError(LoadResString(SReadLessThanExpected));
  return n;
}

int32_t TDeflateStream::Available() {
  if (!Decoder) return 0;
  int64_t n = Decoder->Pending();
  if (!Decoder->Ended()) n += Reader->InputAvailable();
  return int32_t(std::min<int64_t>(n, INT32_MAX));
}

void TDeflateStream::Flush() {
  if (Encoder && !Closed) {
    Encoder->Flush(false);
    Writer->Drain();
  }
}

void TDeflateStream::Close() {
  if (Closed) return;
  Closed = true;
  CanWrite = false;
  if (Encoder) {
    Encoder->Flush(true);
    Writer->Finish();
  }
  if (Reader) Reader->Finish();
}
