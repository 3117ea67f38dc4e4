#include "Inflate.h"

#include <algorithm>
#include <cstring>

#include "DeflateCodes.h"

using namespace inflate;

namespace {

constexpr uint32_t Mask(unsigned Bits) { return (1u << Bits) - 1; }

// The subtable entry that a primary entry points to.
inline uint32_t Resolve(const uint32_t* Table, uint32_t Entry, uint64_t Bits, unsigned PrimaryBits) {
  return Table[((Entry >> 16) & 0x7FFF) + ((uint32_t(Bits) >> PrimaryBits) & Mask((Entry >> 8) & 15))];
}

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

// The window is never read where nothing was decoded (distances are checked against the
// output so far), so it needs no clearing.
TInflater::TInflater(TBitReader& In)
    : In(In),
      Window(std::make_unique_for_overwrite<uint8_t[]>(DecodeEnd + deflate::MaxMatch + 16)),
      LitLenTable(new uint32_t[LitLenTableSize]),
      DistTable(new uint32_t[DistTableSize]) {}

int32_t TInflater::Read(uint8_t* Buffer, int32_t Count) {
  if (State == TState::Failed) RaiseCompressedDataError();
  try {
    return Decode(Buffer, Count);
  } catch (...) {
    State = TState::Failed;
    throw;
  }
}

int32_t TInflater::Decode(uint8_t* Buffer, int32_t Count) {
  int32_t got = 0;
  // Stored bytes go straight to the caller; the window takes the last of them once, when
  // the call ends or a coded block needs its history, rather than after every stored block.
  int32_t direct = 0;
  auto keepDirect = [&] {
    if (direct > 0) KeepHistory(Buffer + got - direct, direct);
    direct = 0;
  };
  while (got < Count) {
    if (Delivered < Pos) {
      const int32_t n = std::min(Count - got, Pos - Delivered);
      std::memcpy(Buffer + got, Window.get() + Delivered, size_t(n));
      Delivered += n;
      got += n;
      continue;
    }
    if (State == TState::Ended) break;
    if (State == TState::Stored) {
      const int32_t n = CopyStored(Buffer + got, Count - got);
      got += n;
      direct += n;
      continue;
    }
    if (State == TState::Header) {
      ReadHeader();
      continue;
    }
    keepDirect();
    if (Pos >= DecodeEnd) {
      std::memmove(Window.get(), Window.get() + Pos - History, History);
      Pos = Delivered = History;
    }
    DecodeHuffman(int32_t(std::min<int64_t>(DecodeEnd, int64_t(Pos) + (Count - got))));
  }
  if (State != TState::Ended) keepDirect();  // no match follows the end
  return got;
}

void TInflater::ReadHeader() {
  In.Need(3);
  FinalBlock = In.Take(1) != 0;
  switch (In.Take(2)) {
    case 0: {
      // Its bytes, and those of stored blocks after it, are read straight into the caller's
      // buffer; a coded block reads ahead in full again.
      In.SetReadAhead(TBitReader::LookAheadMin);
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
      In.SetReadAhead(TBitReader::ReadAheadSize);
      LitLen = FixedLitLenTable();
      Dist = FixedDistTable();
      LitLenShortest = FixedLitLenShortest;
      DistShortest = FixedDistShortest;
      State = TState::Huffman;
      break;
    case 2:
      In.SetReadAhead(TBitReader::ReadAheadSize);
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
    const uint32_t sym = (DecodeSymbol(clTable, CodeLengthBits) >> 16) & 0xFF;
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
  if (!BuildDecodeTable(LitLenTable.get(), TAlphabet::LitLen, litLengths, &LitLenShortest) ||
      !BuildDecodeTable(DistTable.get(), TAlphabet::Dist, distLengths, &DistShortest))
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

// Stored bytes go straight to the caller; Decode hands the last 32 KB of them to KeepHistory.
int32_t TInflater::CopyStored(uint8_t* Buffer, int32_t Count) {
  const int32_t n = std::min(StoredLeft, Count);
  if (In.ReadBytes(Buffer, n) != n) RaiseCompressedDataError();
  StoredLeft -= n;
  if (StoredLeft == 0) EndBlock();
  return n;
}

// A full window's worth starts the window again, which then stays in the same cache lines.
void TInflater::KeepHistory(const uint8_t* Bytes, int32_t Count) {
  const int32_t k = std::min(Count, History);
  if (k == History || Pos + k > DecodeEnd) {
    const int32_t keep = History - k;
    std::memmove(Window.get(), Window.get() + Pos - keep, size_t(keep));
    Pos = keep;
  }
  std::memcpy(Window.get() + Pos, Bytes + Count - k, size_t(k));
  Pos += k;
  Delivered = Pos;
}

// One symbol, loading bytes one at a time as far as its code needs (see DecodeCareful).
uint32_t TInflater::DecodeSymbol(const uint32_t* Table, unsigned PrimaryBits) {
  for (;;) {
    uint32_t e = Table[In.Bits & Mask(PrimaryBits)];
    if (e & kSub) e = Resolve(Table, e, In.Bits, PrimaryBits);
    if ((e & kValid) && (e & 0xFF) <= In.BitCount) {
      In.Drop(e & 0xFF);
      return e;
    }
    if ((!(e & kValid) && In.BitCount >= unsigned(deflate::MaxCodeBits)) || !In.LoadByte())
      RaiseCompressedDataError();
  }
}

void TInflater::DecodeHuffman(int32_t Limit) {
  uint8_t* out = Window.get() + Pos;
  const uint8_t* const stop = Window.get() + Limit;
  bool ended = false;
  while (!ended && out < stop) {
    if (In.End - In.Next < FastInput && In.ReadsAhead() && !In.SourceDry()) In.TopUp();
    ended = In.End - In.Next >= FastInput ? DecodeFast(out, stop) : DecodeCareful(out, stop);
  }
  Pos = int32_t(out - Window.get());
  if (ended) EndBlock();
}

// Symbols whose codes the held bits complete, loading input bytes one at a time as far as
// needed. The bits above the count are 0 here, and zeros never complete a code wrongly,
// since codes are prefix-free. Returns at the end of the block, at Stop, or when read-ahead
// has brought enough input for the fast loop; true at the end of the block.
bool TInflater::DecodeCareful(uint8_t*& Out, const uint8_t* Stop) {
  uint64_t bits = In.Bits;
  unsigned count = In.BitCount;
  const uint8_t* next = In.Next;
  const uint8_t* end = In.End;
  uint8_t* out = Out;
  const bool readsAhead = In.ReadsAhead();
  auto sync = [&] {
    In.Bits = bits;
    In.BitCount = count;
    In.Next = next;
    In.End = end;
    Out = out;
  };
  auto load = [&] {
    if (next == end) {
      sync();  // Fill may take whole bytes back from the bits
      if (!In.Fill()) RaiseCompressedDataError();
      bits = In.Bits;
      count = In.BitCount;
      next = In.Next;
      end = In.End;
    }
    bits |= uint64_t(*next++) << count;
    count += 8;
  };
  // The entry of the next symbol with all its bits (code and extra bits) loaded; the bits
  // of the shortest code are loaded before the first look.
  auto symbol = [&](const uint32_t* table, unsigned primaryBits, unsigned shortest) {
    while (count < shortest) load();
    for (;;) {
      uint32_t e = table[bits & Mask(primaryBits)];
      if (e & kSub) e = Resolve(table, e, bits, primaryBits);
      if ((e & kValid) && (e & 0xFF) <= count) return e;
      if (!(e & kValid) && count >= unsigned(deflate::MaxCodeBits)) {
        sync();
        RaiseCompressedDataError();
      }
      load();
    }
  };
  auto drop = [&](uint32_t e) {
    bits >>= (e & 0xFF);
    count -= (e & 0xFF);
  };

  bool ended = false;
  while (out < Stop && !(readsAhead && end - next >= FastInput)) {
    const uint32_t e = symbol(LitLen, LitLenBits, LitLenShortest);
    if (IsLiteral(e)) {
      drop(e);
      *out++ = uint8_t(e >> 16);
      continue;
    }
    if (e & kEnd) {
      drop(e);
      ended = true;
      break;
    }
    const uint32_t length = EntryValue(e, bits);
    drop(e);
    const uint32_t d = symbol(Dist, DistBits, DistShortest);
    const uint32_t dist = EntryValue(d, bits);
    drop(d);
    if (dist > uint32_t(out - Window.get())) {
      sync();
      RaiseCompressedDataError();
    }
    // Byte by byte, so that a match overlapping itself repeats the bytes just written.
    const uint8_t* src = out - dist;
    for (uint32_t i = 0; i < length; ++i) out[i] = src[i];
    out += length;
  }
  sync();
  return ended;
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
  auto drop = [&](uint32_t e) {
    bits >>= uint8_t(e);
    count -= uint8_t(e);
  };

  while (out < Stop && end - next >= FastInput) {
    bits |= LoadLE64(next) << count;
    next += (63 - count) >> 3;
    count |= 56;
    uint32_t e = lit[bits & Mask(LitLenBits)];
    if (IsLiteral(e)) {
      // Up to three literals per refill: each takes at most 15 of the 56 bits.
      drop(e);
      *out++ = uint8_t(e >> 16);
      e = lit[bits & Mask(LitLenBits)];
      if (!IsLiteral(e)) continue;
      drop(e);
      *out++ = uint8_t(e >> 16);
      e = lit[bits & Mask(LitLenBits)];
      if (!IsLiteral(e)) continue;
      drop(e);
      *out++ = uint8_t(e >> 16);
      continue;
    }
    if (e & kSub) {
      e = Resolve(lit, e, bits, LitLenBits);
      if (IsLiteral(e)) {
        drop(e);
        *out++ = uint8_t(e >> 16);
        continue;
      }
    }
    if (e & kValue) {
      const uint32_t length = EntryValue(e, bits);
      drop(e);
      uint32_t d = dist[bits & Mask(DistBits)];
      if (d & kSub) d = Resolve(dist, d, bits, DistBits);
      if (!(d & kValue)) RaiseCompressedDataError();
      const uint32_t distance = EntryValue(d, bits);
      drop(d);
      if (distance > uint32_t(out - windowStart)) RaiseCompressedDataError();
      out = CopyMatch(out, distance, length);
      continue;
    }
    if (!(e & kEnd)) RaiseCompressedDataError();
    drop(e);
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
