#include "BitStream.h"

#include <algorithm>

#include "ResStrings.h"
#include "StreamUtils.h"

void RaiseCompressedDataError() { throw Exception(LoadResString(SCompressedDataError)); }

// The buffer has room for one 8-byte store beyond Limit.
TBitWriter::TBitWriter(TBaseStream& Sink)
    : Sink(Sink), Buffer(new uint8_t[BufferSize + 16]), Next(Buffer.get()), Limit(Buffer.get() + BufferSize) {}

void TBitWriter::Drain() {
  const int32_t n = int32_t(Next - Buffer.get());
  Next = Buffer.get();
  if (n > 0 && Sink.Write(Buffer.get(), n) != n) throw EInOutError(LoadResString(SCompressedWriteError));
}

void TBitWriter::Finish() {
  Settle();
  if (BitCount > 0) {
    *Next++ = uint8_t(Bits);
    Bits = 0;
    BitCount = 0;
  }
  Drain();
}

TBitReader::TBitReader(TBaseStream& Source)
    : Source(Source), Seekable(dynamic_cast<TSeekableStream*>(&Source)) {
  Looks = !Seekable && Source.LookAheadSize() >= LookAheadMin;
  Buffer.reset(new uint8_t[Seekable ? ReadAheadSize + 8 : 16]);
  Next = End = View = Buffer.get();
  if (Source.StrictIO) {
    Source.SetStrictIO(false);
    RestoreStrict = true;
  }
}

TBitReader::~TBitReader() {
  try {
    Finish();
  } catch (...) {
  }
}

bool TBitReader::Fill() {
  if (Seekable || Looks) return TopUp();
  const int32_t n = Source.Read(Buffer.get(), 1);
  Next = Buffer.get();
  End = Next + std::max(n, 0);
  return n > 0;
}

bool TBitReader::TopUp() {
  if (Looks) return LookFurther();
  if (!Seekable) return false;
  const int32_t keep = int32_t(End - Next);
  std::memmove(Buffer.get(), Next, size_t(keep));
  Next = Buffer.get();
  End = Next + keep;
  const int32_t want = std::min({ReadAheadSize - keep, std::max(ReadAhead - keep, 8), Source.Available()});
  if (want <= 0) {
    Dry = keep < ReadAheadSize;
    return false;
  }
  const int32_t n = Source.Read(Buffer.get() + keep, want);
  if (n <= 0) {
    Dry = true;
    return false;
  }
  End += n;
  return true;
}

bool TBitReader::LookFurther() {
  const int32_t held = int32_t(BitCount >> 3);
  const int32_t kept = int32_t(End - Next) + held;
  Source.Consume(ViewUsed());
  int32_t n = 0;
  const uint8_t* view = Source.LookAhead(LookAheadMin, n);
  if (!view) {  // the source dropped its buffer: nothing more to read
    View = Next = End = Buffer.get();
    BitCount &= 7;
    Bits &= (uint64_t(1) << BitCount) - 1;
    Dry = true;
    return false;
  }
  View = view;
  if (n <= kept) {  // the data ends within what is held
    Next = View + held;
    End = View + n;
    Dry = true;
    return false;
  }
  BitCount &= 7;
  Bits &= (uint64_t(1) << BitCount) - 1;
  Next = View;
  End = View + n;
  return true;
}

int64_t TBitReader::InputAvailable() const {
  const int64_t source = std::max(Source.Available(), 0);
  return Looks ? source - ViewUsed() : HeldBytes() + source;
}

int32_t TBitReader::ReadBytes(uint8_t* Dest, int32_t Count) {
  int32_t got = 0;
  while (got < Count && BitCount >= 8) {
    Dest[got++] = uint8_t(Bits);
    Drop(8);
  }
  const int32_t buffered = int32_t(std::min<int64_t>(Count - got, End - Next));
  std::memcpy(Dest + got, Next, size_t(buffered));
  Next += buffered;
  got += buffered;
  if (got < Count) {
    if (Looks) {  // Bits and the view are used up: read the rest straight
      Source.Consume(ViewUsed());
      View = Next = End = Buffer.get();
    }
    got += ReadAvailable(Source, Dest + got, Count - got);
  }
  return got;
}

void TBitReader::Finish() {
  if (Finished) return;
  Finished = true;
  if (Looks) {
    Source.Consume(ViewUsed());
    View = Next = End = Buffer.get();
    BitCount &= 7;
    Bits &= (uint64_t(1) << BitCount) - 1;
  }
  const int64_t unused = Seekable ? HeldBytes() : 0;
  if (unused > 0) {
    Next = End;
    BitCount &= 7;
    Bits &= (uint64_t(1) << BitCount) - 1;
  }
  // Restored first, so that a failing seek still leaves the source as it was found.
  if (RestoreStrict) {
    RestoreStrict = false;
    Source.SetStrictIO(true);
  }
  if (unused > 0) Seekable->SetPosition(int32_t(Seekable->GetPosition() - unused));
}

TBitStream::TBitStream(TBaseStream* Source) : TFilterStream(Source) {
  CanRead = Source->CanRead;
  CanWrite = Source->CanWrite;
}

TBitStream::~TBitStream() {
  try {
    Close();
  } catch (...) {
  }
}

TBitWriter& TBitStream::BitWriter() {
  if (!Writer) Writer = std::make_unique<TBitWriter>(*Source);
  return *Writer;
}

TBitReader& TBitStream::BitReader() {
  if (!Reader) Reader = std::make_unique<TBitReader>(*Source);
  return *Reader;
}

void TBitStream::WriteBits(uint32_t Value, int32_t Count) {
  if (Count <= 0) return;
  const unsigned n = unsigned(std::min(Count, 32));
  TBitWriter& w = BitWriter();
  w.Put(Value & ((uint64_t(1) << n) - 1), n);
  w.Settle();
}

int32_t TBitStream::ReadBits(void* Buffer, int32_t Count) {
  uint8_t* out = static_cast<uint8_t*>(Buffer);
  TBitReader& r = BitReader();
  int32_t done = 0;
  while (done < Count) {
    const unsigned k = unsigned(std::min(Count - done, 8));
    if (!r.TryNeed(k)) {
      const unsigned rest = r.BitCount;
      if (rest > 0) out[done >> 3] = uint8_t(r.Take(rest));
      return done + int32_t(rest);
    }
    out[done >> 3] = uint8_t(r.Take(k));
    done += int32_t(k);
  }
  return done;
}

int TBitStream::ReadBit() {
  TBitReader& r = BitReader();
  r.Need(1);
  return int(r.Take(1));
}

void TBitStream::Flush() {
  if (Writer) Writer->Finish();
  if (Reader) Reader->AlignToByte();
}

void TBitStream::Close() {
  if (Closed) return;
  Closed = true;
  if (Writer) Writer->Finish();
  if (Reader) Reader->Finish();
}

void TBitStream::SetStrictIO(bool Value) {
  StrictIO = Value;
  if (!Reader) Source->SetStrictIO(Value);
}
