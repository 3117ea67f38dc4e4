#include "Inflate.h"

#include <algorithm>
#include <cstring>

#include "DeflateCodes.h"

using namespace inflate;

namespace {

constexpr uint32_t Mask(unsigned Bits) { return (1u << Bits) - 1; }

// Copies a match byte by byte where it overlaps itself by less than 8 bytes, else 8 bytes at
// a time (writing up to 7 bytes beyond the end, which the window has room for).
inline uint8_t* CopyMatch(uint8_t* Out, uint32_t Dist, uint32_t Length) {
  const uint8_t* src = Out - Dist;
  uint8_t* const end = Out + Length;
  if (Dist >= 8) {
    do {
      std::memcpy(Out, src, 8);
      Out += 8;
      src += 8;
    } while (Out < end);
  } else if (Dist == 1) {
    std::memset(Out, *src, Length);
  } else {
    do *Out++ = *src++;
    while (Out < end);
  }
  return end;
}

}  // namespace

TInflater::TInflater(TBitReader& In)
    : In(In),
      Window(new uint8_t[DecodeEnd + deflate::MaxMatch + 16]()),
      LitLenTable(new uint32_t[LitLenTableSize]),
      DistTable(new uint32_t[DistTableSize]) {}

int32_t TInflater::Read(uint8_t* Buffer, int32_t Count) {
  int32_t got = 0;
  while (got < Count) {
    if (Delivered < Pos) {
      const int32_t n = std::min(Count - got, Pos - Delivered);
      std::memcpy(Buffer + got, Window.get() + Delivered, size_t(n));
      Delivered += n;
      got += n;
      continue;
    }
    if (State == TState::Ended) break;
    if (Pos >= DecodeEnd) {
      std::memmove(Window.get(), Window.get() + Pos - History, History);
      Pos = Delivered = History;
    }
    const int32_t limit = int32_t(std::min<int64_t>(DecodeEnd, int64_t(Pos) + (Count - got)));
    switch (State) {
      case TState::Header: ReadHeader(); break;
      case TState::Stored: DecodeStored(limit); break;
      case TState::Huffman: DecodeHuffman(limit); break;
      case TState::Ended: break;
    }
  }
  return got;
}

void TInflater::ReadHeader() {
  In.Need(3);
  FinalBlock = In.Take(1) != 0;
  switch (In.Take(2)) {
    case 0: {
      In.AlignToByte();
      In.Need(32);
      const uint32_t len = In.Take(16), nlen = In.Take(16);
      if (len != (~nlen & 0xFFFF)) RaiseCompressedDataError();
      StoredLeft = int32_t(len);
      State = TState::Stored;
      if (len == 0) EndBlock();
      break;
    }
    case 1:
      LitLen = FixedLitLenTable();
      Dist = FixedDistTable();
      State = TState::Huffman;
      break;
    case 2:
      ReadDynamicCodes();
      State = TState::Huffman;
      break;
    default: RaiseCompressedDataError();
  }
}

void TInflater::ReadDynamicCodes() {
  In.Need(14);
  const int32_t hlit = int32_t(In.Take(5)) + 257, hdist = int32_t(In.Take(5)) + 1;
  const int32_t hclen = int32_t(In.Take(4)) + 4;
  if (hlit > 286) RaiseCompressedDataError();
  uint8_t clLengths[deflate::CodeLengthSymbols] = {};
  for (int32_t i = 0; i < hclen; ++i) {
    In.Need(3);
    clLengths[deflate::CodeLengthOrder[i]] = uint8_t(In.Take(3));
  }
  uint32_t clTable[CodeLengthTableSize];
  if (!BuildDecodeTable(clTable, TAlphabet::CodeLength, clLengths)) RaiseCompressedDataError();

  // One sequence for both alphabets: a repeat may run on from one into the other.
  uint8_t lengths[286 + 32];
  const int32_t total = hlit + hdist;
  for (int32_t i = 0; i < total;) {
    const uint32_t sym = DecodeSymbol(clTable, CodeLengthBits) >> 16;
    if (sym < 16) {
      lengths[i++] = uint8_t(sym);
      continue;
    }
    uint8_t value = 0;
    int32_t repeat;
    if (sym == 16) {
      if (i == 0) RaiseCompressedDataError();
      value = lengths[i - 1];
      In.Need(2);
      repeat = 3 + int32_t(In.Take(2));
    } else if (sym == 17) {
      In.Need(3);
      repeat = 3 + int32_t(In.Take(3));
    } else {
      In.Need(7);
      repeat = 11 + int32_t(In.Take(7));
    }
    if (repeat > total - i) RaiseCompressedDataError();
    std::fill_n(lengths + i, repeat, value);
    i += repeat;
  }

  uint8_t litLengths[deflate::LitLenSymbols] = {}, distLengths[deflate::DistSymbols] = {};
  std::copy_n(lengths, hlit, litLengths);
  std::copy_n(lengths + hlit, hdist, distLengths);
  if (!BuildDecodeTable(LitLenTable.get(), TAlphabet::LitLen, litLengths) ||
      !BuildDecodeTable(DistTable.get(), TAlphabet::Dist, distLengths))
    RaiseCompressedDataError();
  LitLen = LitLenTable.get();
  Dist = DistTable.get();
}

// After the final block the stream has ended: unused read-ahead goes back to the source.
void TInflater::EndBlock() {
  if (FinalBlock) {
    State = TState::Ended;
    In.Finish();
  } else {
    State = TState::Header;
  }
}

void TInflater::DecodeStored(int32_t Limit) {
  const int32_t n = std::min(StoredLeft, Limit - Pos);
  if (In.ReadBytes(Window.get() + Pos, n) != n) RaiseCompressedDataError();
  Pos += n;
  StoredLeft -= n;
  if (StoredLeft == 0) EndBlock();
}

void TInflater::DecodeHuffman(int32_t Limit) {
  uint8_t* out = Window.get() + Pos;
  const uint8_t* const stop = Window.get() + Limit;
  bool ended = false;
  while (!ended && out < stop) {
    if (In.End - In.Next < 8 && In.ReadsAhead() && !In.SourceDry()) In.TopUp();
    ended = In.End - In.Next >= 8 ? DecodeFast(out, stop) : DecodeCareful(out);
  }
  Pos = int32_t(out - Window.get());
  if (ended) EndBlock();
}

// A symbol whose code the held bits complete, loading bytes one at a time as far as needed;
// zero bits above BitCount never complete a code wrongly, since codes are prefix-free.
uint32_t TInflater::DecodeSymbol(const uint32_t* Table, unsigned PrimaryBits) {
  for (;;) {
    uint32_t e = Table[In.Bits & Mask(PrimaryBits)];
    if (e & kSub) e = Table[(e >> 16) + ((In.Bits >> PrimaryBits) & Mask((e >> 4) & 15))];
    const unsigned len = e & 15;
    if ((e & kValid) && len <= In.BitCount) {
      In.Drop(len);
      return e;
    }
    if ((!(e & kValid) && In.BitCount >= unsigned(deflate::MaxCodeBits)) || !In.LoadByte())
      RaiseCompressedDataError();
  }
}

bool TInflater::DecodeCareful(uint8_t*& Out) {
  uint32_t e = DecodeSymbol(LitLen, LitLenBits);
  if (e & kLiteral) {
    *Out++ = uint8_t(e >> 16);
    return false;
  }
  if (e & kEnd) return true;
  unsigned extra = (e >> 4) & 15;
  In.Need(extra);
  const uint32_t length = (e >> 16) + In.Take(extra);
  e = DecodeSymbol(Dist, DistBits);
  extra = (e >> 4) & 15;
  In.Need(extra);
  const uint32_t dist = (e >> 16) + In.Take(extra);
  if (dist > uint32_t(Out - Window.get())) RaiseCompressedDataError();
  // Byte by byte, so that a match overlapping itself repeats the bytes just written.
  const uint8_t* src = Out - dist;
  for (uint32_t i = 0; i < length; ++i) Out[i] = src[i];
  Out += length;
  return false;
}

// Refills to at least 56 bits per step, enough for the longest length and distance with
// their extra bits (48). Between refills the bits above the count are the input's next
// bits, so OR-ing a reload on top of them is harmless; they are dropped on the way out.
bool TInflater::DecodeFast(uint8_t*& Out, const uint8_t* Stop) {
  const uint32_t* const lit = LitLen;
  const uint32_t* const dist = Dist;
  const uint8_t* const windowStart = Window.get();
  uint64_t bits = In.Bits;
  unsigned count = In.BitCount;
  const uint8_t* next = In.Next;
  const uint8_t* const end = In.End;
  uint8_t* out = Out;
  bool ended = false;

  auto lookup = [&](const uint32_t* table, unsigned primaryBits) {
    uint32_t e = table[bits & Mask(primaryBits)];
    if (e & kSub) e = table[(e >> 16) + ((bits >> primaryBits) & Mask((e >> 4) & 15))];
    return e;
  };
  auto drop = [&](unsigned n) {
    bits >>= n;
    count -= n;
  };

  while (out < Stop && end - next >= 8) {
    bits |= LoadLE64(next) << count;
    next += (63 - count) >> 3;
    count |= 56;
    uint32_t e = lookup(lit, LitLenBits);
    if (e & kLiteral) {
      // Up to three literals per refill: each takes at most 15 of the 56 bits.
      drop(e & 15);
      *out++ = uint8_t(e >> 16);
      e = lookup(lit, LitLenBits);
      if (!(e & kLiteral)) continue;
      drop(e & 15);
      *out++ = uint8_t(e >> 16);
      e = lookup(lit, LitLenBits);
      if (!(e & kLiteral)) continue;
      drop(e & 15);
      *out++ = uint8_t(e >> 16);
      continue;
    }
    if (e & kValue) {
      unsigned len = e & 15, extra = (e >> 4) & 15;
      const uint32_t length = (e >> 16) + (uint32_t(bits >> len) & Mask(extra));
      drop(len + extra);
      e = lookup(dist, DistBits);
      if (!(e & kValue)) RaiseCompressedDataError();
      len = e & 15;
      extra = (e >> 4) & 15;
      const uint32_t d = (e >> 16) + (uint32_t(bits >> len) & Mask(extra));
      drop(len + extra);
      if (d > uint32_t(out - windowStart)) RaiseCompressedDataError();
      out = CopyMatch(out, d, length);
      continue;
    }
    if (!(e & kEnd)) RaiseCompressedDataError();
    drop(e & 15);
    ended = true;
    break;
  }

  next -= count >> 3;
  count &= 7;
  In.Bits = bits & Mask(count);
  In.BitCount = count;
  In.Next = next;
  Out = out;
  return ended;
}
