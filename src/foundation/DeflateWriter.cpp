#include "DeflateWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>

using namespace deflate;

namespace {

constexpr int32_t Empty = -(1 << 30);  // a position so far back that it ends every search
constexpr int32_t RebaseAt = 1 << 30;
constexpr int32_t PrevMask = WindowSize - 1;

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

// The input buffer has room for one 8-byte compare beyond its end.
TDeflateWriter::TDeflateWriter(TBitWriter& Out)
    : Out(Out),
      Buffer(new uint8_t[BufferSize + 16]()),
      Head(new int32_t[65536]),
      Prev(new int32_t[WindowSize]),
      Tokens(new TToken[MaxTokensPerBlock + 8]) {
  std::fill_n(Head.get(), 65536, Empty);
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
      CollectGroup();
      if (CountedTokens > MaxTokensPerBlock) EmitBlock(false);
    }
  }
}

void TDeflateWriter::Flush(bool Final) {
  bool last = Final;
  while (End > Pos || InBlock || last) {
    if (!InBlock) StartBlock();
    bool emitted = false;
    while (End - Pos >= MinMatch) {
      CollectGroup();
      if (CountedTokens > MaxTokensPerBlock) {
        const bool final = last && End == Pos;
        EmitBlock(final);
        last = last && !final;
        emitted = true;
        break;
      }
    }
    if (!emitted) {
      while (Pos < End) {
        AddLiteral(Buffer[Pos]);
        Advance(1);
      }
      EmitBlock(last);
      last = false;
    }
  }
}

// One token group at Pos: the longest match among the key's candidates, or a literal.
void TDeflateWriter::CollectGroup() {
  const uint8_t* cur = Buffer.get() + Pos;
  const int32_t limit = std::min(End - Pos, MaxMatch);
  int32_t best = 2, bestDist = 0;
  int32_t p = Head[cur[0] | cur[1] << 8];
  for (int32_t i = 0; i < MaxCandidates; ++i) {
    // p is where the key's second byte stood, so the match starts at p - 1.
    const int32_t dist = RelPos - p + 1;
    if (dist > WindowSize) break;
    const uint8_t* match = cur - dist;
    // Only a candidate that also matches at offset best can be longer.
    if (match[best] == cur[best]) {
      const int32_t len = MatchLength(match, cur, limit);
      if (len > best) {
        best = len;
        bestDist = dist;
        if (len >= limit) break;
      }
    }
    p = Prev[p & PrevMask];
  }
  if (best >= MinMatch) {
    AddMatch(best, bestDist);
    Advance(best);
  } else {
    AddLiteral(cur[0]);
    Advance(1);
  }
}

// Enters each passed byte, with the one before it, under its key; the stream's very first
// byte has none before it.
void TDeflateWriter::Advance(int32_t Count) {
  const uint8_t* b = Buffer.get();
  int32_t i = Pos, rel = RelPos;
  const int32_t end = Pos + Count;
  if (i == 0 && BufferBase == 0) ++i, ++rel;
  for (; i < end; ++i, ++rel) {
    int32_t& head = Head[b[i - 1] | b[i] << 8];
    Prev[rel & PrevMask] = head;
    head = rel;
  }
  Pos = end;
  RelPos += Count;
}

// Makes room for input, keeping the 32 KB before Pos. Tokens are made whenever 258 bytes
// wait, so at most 257 wait here.
void TDeflateWriter::Slide() {
  const int32_t shift = Pos - WindowSize;
  std::memmove(Buffer.get(), Buffer.get() + shift, size_t(End - shift));
  Pos -= shift;
  End -= shift;
  BufferBase += shift;
  if (RelPos >= RebaseAt) Rebase();
}

// Moves the origin of the stored positions forward by a multiple of the Prev ring's size,
// so that positions keep their ring slots; positions far behind become Empty.
void TDeflateWriter::Rebase() {
  const int32_t delta = (RelPos - 2 * WindowSize) & ~PrevMask;
  auto move = [delta](int32_t& p) { p = p >= delta ? p - delta : Empty; };
  std::for_each(Head.get(), Head.get() + 65536, move);
  std::for_each(Prev.get(), Prev.get() + WindowSize, move);
  RelPos -= delta;
}
