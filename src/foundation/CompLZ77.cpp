#include "CompLZ77.h"

#include <algorithm>
#include <cstring>

#include "ResStrings.h"
#include "StreamUtils.h"

int32_t LZ77Parameter = 4;

namespace {

int32_t CheckedParameter() {
  if (LZ77Parameter != 3 && LZ77Parameter != 4) throw EBadFormat(LoadResString(SBadCompressionParameters));
  return LZ77Parameter;
}

}  // namespace

TLZ77Stream::TLZ77Stream(TBaseStream* Source)
    : TFilterStream(Source),
      Parameter(CheckedParameter()),
      LookAheadSize(1 << Parameter),
      WindowSize(16 << (8 - Parameter)),
      MaxLiteralRun(1 << (8 - Parameter)),
      LengthMask(uint8_t(LookAheadSize - 1)),
      Window(new uint8_t[size_t(WindowSize + LookAheadSize)]) {
  CanWrite = Source->CanWrite;
  CanRead = !CanWrite && Source->CanRead;
  Reset();
}

TLZ77Stream::~TLZ77Stream() {
  try {
    Close();
  } catch (...) {
  }
}

void TLZ77Stream::Reset() { std::memset(Window.get(), 0, size_t(WindowSize + LookAheadSize)); }

void TLZ77Stream::StoreByte(uint8_t Byte) {
  WindowPos = (WindowPos + 1) & (WindowSize - 1);
  Window[WindowPos] = Byte;
  if (WindowPos < LookAheadSize) Window[WindowSize + WindowPos] = Byte;
}

void TLZ77Stream::RaiseWriteError() { throw EInOutError(LoadResString(SCompressedWriteError)); }

// The first nibble of a byte goes in its low half; an 8-bit field after an odd number of
// nibbles is split over two bytes.
bool TLZ77Stream::PutNibbles(uint32_t Value, int32_t Bits) {
  NibbleByte = uint8_t(NibbleByte | ((Value << NibbleBits) & 0xFF));
  NibbleBits += Bits;
  if (NibbleBits < 8) return true;
  const bool ok = Source->Write(&NibbleByte, 1) == 1;
  if (NibbleBits == 8) {
    NibbleBits = 0;
    NibbleByte = 0;
  } else {
    NibbleBits = 4;
    NibbleByte = uint8_t((Value & 0xFF) >> 4);
  }
  return ok;
}

bool TLZ77Stream::EmitLiteralRun() {
  bool ok = PutNibbles(uint32_t(LiteralCount - 1) << Parameter, 8);
  for (int32_t i = 0; i < LiteralCount; ++i) ok = PutNibbles(Pending[i], 8) && ok;
  LiteralCount = 0;
  return ok;
}

// One step over the Count bytes of LookAhead; false when a byte write failed.
bool TLZ77Stream::CompressStep() {
  const uint8_t* w = Window.get();
  // A candidate matching the whole look-ahead counts one byte short.
  const int32_t longest = Count - 1;
  int32_t bestLen = 1, bestPos = 0;
  for (int32_t p = 0; p < WindowSize && bestLen < longest;) {
    const void* hit = std::memchr(w + p, LookAhead[0], size_t(WindowSize - p));
    if (!hit) break;
    p = int32_t(static_cast<const uint8_t*>(hit) - w);
    int32_t len = 1;
    while (len < longest && LookAhead[len] == w[p + len]) ++len;
    if (len > bestLen) {
      bestLen = len;
      bestPos = p;
    }
    ++p;
  }

  bool ok = true;
  int32_t taken;
  if (bestLen >= 2) {
    if (LiteralCount > 0) ok = EmitLiteralRun();
    ok = PutNibbles(uint32_t((bestPos >> 4) << Parameter | (bestLen - 1)), 8) && ok;
    ok = PutNibbles(uint32_t(bestPos & 15), 4) && ok;
    taken = bestLen;
  } else {
    if (LiteralCount == MaxLiteralRun) ok = EmitLiteralRun();
    Pending[LiteralCount++] = LookAhead[0];
    taken = 1;
  }
  for (int32_t i = 0; i < taken; ++i) StoreByte(LookAhead[i]);
  Count -= taken;
  std::memmove(LookAhead, LookAhead + taken, size_t(Count));
  return ok;
}

int32_t TLZ77Stream::Write(const void* Buffer, int32_t Size) {
  if (!CanWrite || Closed) throw EInOutError(LoadResString(SStreamNotOpenForWrite));
  const uint8_t* in = static_cast<const uint8_t*>(Buffer);
  int32_t taken = 0;
  while (taken < Size) {
    const int32_t k = std::min(LookAheadSize - Count, Size - taken);
    std::memcpy(LookAhead + Count, in + taken, size_t(k));
    Count += k;
    if (Count == LookAheadSize && !CompressStep()) {
      if (StrictIO) RaiseWriteError();
      return taken;
    }
    taken += k;
  }
  return Size;
}

void TLZ77Stream::Flush() {
  if (!CanWrite) {
    NibbleBits = 0;
    return;
  }
  while (Count > 0)
    if (!CompressStep()) RaiseWriteError();
  if (LiteralCount > 0 && !EmitLiteralRun()) RaiseWriteError();
  if (NibbleBits != 0) {
    const bool ok = Source->Write(&NibbleByte, 1) == 1;
    NibbleBits = 0;
    NibbleByte = 0;
    if (!ok) RaiseWriteError();
  }
}

void TLZ77Stream::Close() {
  if (Closed) return;
  Closed = true;
  if (CanWrite) Flush();
}

bool TLZ77Stream::ReadSourceByte(uint8_t& Byte) { return Source->Read(&Byte, 1) == 1; }

bool TLZ77Stream::GetNibbles(uint32_t& Value, int32_t Bits) {
  uint8_t b;
  if (NibbleBits == 0) {
    if (!ReadSourceByte(b)) return false;
    if (Bits == 8) {
      Value = b;
    } else {
      Value = b & 15u;
      NibbleByte = b;
      NibbleBits = 4;
    }
    return true;
  }
  if (Bits == 4) {
    Value = uint32_t(NibbleByte >> 4);
    NibbleBits = 0;
    return true;
  }
  if (!ReadSourceByte(b)) return false;
  Value = uint32_t(NibbleByte >> 4) | uint32_t(b & 15) << 4;
  NibbleByte = b;
  return true;
}

// Decodes one token into Pending; false when the source ran out first.
bool TLZ77Stream::DecodeToken() {
  uint32_t header;
  if (!GetNibbles(header, 8)) return false;
  PendingStart = 0;
  if ((header & LengthMask) == 0) {
    // The run's n fields take exactly n more bytes, split by the held half byte if any.
    const int32_t n = int32_t(header >> Parameter) + 1;
    Count = ReadAvailable(*Source, Pending, n);
    if (NibbleBits != 0 && Count > 0) {
      for (int32_t i = 0; i < Count; ++i) {
        const uint8_t b = Pending[i];
        Pending[i] = uint8_t(NibbleByte >> 4 | (b & 15) << 4);
        NibbleByte = b;
      }
    }
    return Count > 0;
  }
  uint32_t low;
  if (!GetNibbles(low, 4)) return false;
  const int32_t len = int32_t(header & LengthMask) + 1;
  const int32_t p = int32_t((header >> Parameter) << 4 | low);
  for (int32_t i = 0; i < len; ++i) Pending[i] = Window[(p + i) & (WindowSize - 1)];
  Count = len;
  return true;
}

int32_t TLZ77Stream::Read(void* Buffer, int32_t Size) {
  if (!CanRead) throw EInOutError(LoadResString(SCannotReadFromStream));
  uint8_t* out = static_cast<uint8_t*>(Buffer);
  int32_t got = 0;
  while (got < Size) {
    if (Count == 0 && !DecodeToken()) break;
    const int32_t n = std::min(Count, Size - got);
    std::memcpy(out + got, Pending + PendingStart, size_t(n));
    for (int32_t i = 0; i < n; ++i) StoreByte(Pending[PendingStart + i]);
    PendingStart += n;
    got += n;
    Count -= n;
  }
  return got;
}

int32_t TLZ77Stream::Available() { return int32_t(std::min<int64_t>(int64_t(Source->Available()) + Count, INT32_MAX)); }
