#include "DeflateWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>

using namespace deflate;

namespace {

constexpr int32_t Empty = -(1 << 30);  // a position so far back that it ends every search
constexpr int32_t RebaseAt = 1 << 30;
constexpr int32_t PrevMask = WindowSize - 1;
constexpr int32_t HashBits = 16;

inline uint32_t LoadLE32(const uint8_t* P) {
  uint32_t v;
  std::memcpy(&v, P, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}
// The three bytes at P as one value (the fourth byte read is dropped).
inline uint32_t Load3(const uint8_t* P) { return LoadLE32(P) & 0xFFFFFF; }
inline uint32_t Hash3(uint32_t Bytes) { return (Bytes * 2654435761u) >> (32 - HashBits); }

// Bytes equal from offset 2 on (the key covers 0 and 1), at most Limit.
inline int32_t MatchLength(const uint8_t* A, const uint8_t* B, int32_t Limit) {
  int32_t len = 2;
  for (; len + 8 <= Limit; len += 8) {
    const uint64_t diff = LoadLE64(A + len) ^ LoadLE64(B + len);
    if (diff) return len + (std::countr_zero(diff) >> 3);
  }
  while (len < Limit && A[len] == B[len]) ++len;
  return len;
}

}  // namespace

// The input buffer has room for an 8-byte load beyond its end.
TDeflateWriter::TDeflateWriter(TBitWriter& Out, int32_t MinLength)
    : Out(Out),
      MinLength(std::clamp<int32_t>(MinLength, MinMatch, MaxMatch)),
      Buffer(new uint8_t[BufferSize + 16]()),
      KeyCount(new uint16_t[65536]()),
      KeySeq(new uint16_t[WindowSize]()),
      Head(new int32_t[1 << HashBits]),
      Prev(new int32_t[WindowSize]),
      Tokens(new TToken[MaxTokensPerBlock + 8]) {
  std::fill_n(Head.get(), 1 << HashBits, Empty);
  std::fill_n(Prev.get(), WindowSize, Empty);
}

void TDeflateWriter::Write(const uint8_t* Data, int32_t Count) {
  while (Count > 0) {
    if (End == BufferSize) Slide();
    const int32_t n = std::min(Count, BufferSize - End);
    std::memcpy(Buffer.get() + End, Data, size_t(n));
    End += n;
    Data += n;
    Count -= n;
    while (End - Pos >= MaxMatch) {
      if (!InBlock) StartBlock();
      if (Collect(MaxMatch)) EmitBlock(false);
    }
  }
}

void TDeflateWriter::Flush(bool Final) {
  bool last = Final;
  while (End > Pos || InBlock || last) {
    if (!InBlock) StartBlock();
    if (Collect(MinMatch)) {
      const bool final = last && End == Pos;
      EmitBlock(final);
      last = last && !final;
      continue;
    }
    for (; Pos < End; ++Pos, ++RelPos) {
      AddLiteral(Buffer[Pos]);
      Enter(Pos, Pos + 1, RelPos);
    }
    EmitBlock(last);
    last = false;
  }
}

// Enters the positions From ... To - 1 (relative position Rel for From) under their keys,
// each with the byte before it; a position whose third byte has not arrived waits. The
// stream's very first byte has no byte before it and enters nowhere.
inline void TDeflateWriter::Enter(int32_t From, int32_t To, int32_t Rel) {
  if (From == 0 && BufferBase == 0) ++From, ++Rel;
  const uint8_t* const b = Buffer.get();
  uint16_t* const keyCount = KeyCount.get();
  uint16_t* const keySeq = KeySeq.get();
  int32_t* const head = Head.get();
  int32_t* const prev = Prev.get();
  const int32_t chained = std::min(To, End - 1);
  int32_t i = From, rel = Rel;
  for (; i < chained; ++i, ++rel) {
    const uint32_t bytes = Load3(b + i - 1);
    keySeq[rel & PrevMask] = ++keyCount[bytes & 0xFFFF];
    int32_t& h = head[Hash3(bytes)];
    prev[rel & PrevMask] = h;
    h = rel;
  }
  if (i < To) {
    keySeq[rel & PrevMask] = ++keyCount[b[i - 1] | b[i] << 8];
    Deferred = i;
    DeferredRel = rel;
  }
}

// Token groups while at least MinPending bytes wait: at each position the longest match
// among the key's candidates, or a literal. True when the block has reached its token limit.
bool TDeflateWriter::Collect(int32_t MinPending) {
  const uint8_t* const b = Buffer.get();
  const int32_t* const head = Head.get();
  const int32_t* const prev = Prev.get();
  const uint16_t* const keyCount = KeyCount.get();
  const uint16_t* const keySeq = KeySeq.get();
  const int32_t end = End;
  int32_t pos = Pos, rel = RelPos;
  if (Deferred >= 0) {
    Chain(Deferred, DeferredRel);
    Deferred = -1;
  }
  bool full = false;
  while (end - pos >= MinPending) {
    const uint8_t* cur = b + pos;
    const int32_t limit = std::min(end - pos, MaxMatch);
    const uint32_t cur3 = Load3(cur);
    int32_t best = 2, bestDist = 0;
    for (int32_t p = head[Hash3(cur3)];; p = prev[p & PrevMask]) {
      // p is where the key's second byte stood, so the match starts at p - 1.
      const int32_t dist = rel - p + 1;
      if (dist > WindowSize) break;
      const uint8_t* match = cur - dist;
      const uint32_t match3 = Load3(match);
      if (((match3 ^ cur3) & 0xFFFF) != 0) continue;  // another key with the same hash
      if (uint16_t(keyCount[cur3 & 0xFFFF] - keySeq[p & PrevMask]) >= MaxCandidates) break;
      // Only a candidate that matches the third byte and the byte at offset best can be longer.
      if (match3 != cur3 || match[best] != cur[best]) continue;
      const int32_t len = MatchLength(match, cur, limit);
      if (len > best) {
        best = len;
        bestDist = dist;
        if (len >= limit) break;
      }
    }
    int32_t n = 1;
    if (best >= MinLength) {
      AddMatch(best, bestDist);
      n = best;
    } else {
      AddLiteral(cur[0]);
    }
    Enter(pos, pos + n, rel);
    pos += n;
    rel += n;
    if (CountedTokens > MaxTokensPerBlock) {
      full = true;
      break;
    }
  }
  Pos = pos;
  RelPos = rel;
  return full;
}

// Links a waiting position into the chain of its three bytes (Index - 1 ... Index + 1).
void TDeflateWriter::Chain(int32_t Index, int32_t Rel) {
  int32_t& h = Head[Hash3(Load3(Buffer.get() + Index - 1))];
  Prev[Rel & PrevMask] = h;
  h = Rel;
}

// Makes room for input, keeping the 32 KB before Pos. Tokens are made whenever 258 bytes
// wait, so at most 257 wait here.
void TDeflateWriter::Slide() {
  const int32_t shift = Pos - WindowSize;
  std::memmove(Buffer.get(), Buffer.get() + shift, size_t(End - shift));
  Pos -= shift;
  End -= shift;
  BufferBase += shift;
  if (Deferred >= 0) Deferred -= shift;
  if (RelPos >= RebaseAt) Rebase();
}

// Moves the origin of the stored positions forward by a multiple of the Prev ring's size,
// so that positions keep their ring slots; positions far behind become Empty.
void TDeflateWriter::Rebase() {
  const int32_t delta = (RelPos - 2 * WindowSize) & ~PrevMask;
  auto move = [delta](int32_t& p) { p = p >= delta ? p - delta : Empty; };
  std::for_each(Head.get(), Head.get() + (1 << HashBits), move);
  std::for_each(Prev.get(), Prev.get() + WindowSize, move);
  RelPos -= delta;
  DeferredRel -= delta;
}
