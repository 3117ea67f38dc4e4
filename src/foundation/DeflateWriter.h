// The deflate writer's engine: a greedy LZ77 parse with an exact two-byte key, collected
// into dynamic-code blocks. Its choices are fixed (the same input gives the same bytes):
// at each position the key's 64 most recent occurrences within 32 KB are tried newest
// first, the longest match of at least 3 bytes wins (ties: the nearest), there is no lazy
// matching, and a block ends after 65,527 tokens (literals, lengths, distances and extra
// bits counted apart) or at a flush.
#pragma once
#include <cstdint>
#include <memory>

#include "BitStream.h"
#include "DeflateCodes.h"

class TDeflateWriter {
public:
  // Matches shorter than MinLength (3 ... 258) are written as literals: filtered image rows
  // compress better without the short ones.
  explicit TDeflateWriter(TBitWriter& Out, int32_t MinLength = deflate::MinMatch);
  TDeflateWriter(const TDeflateWriter&) = delete;
  TDeflateWriter& operator=(const TDeflateWriter&) = delete;

  // Takes all Count bytes; tokens are made once 258 bytes are waiting.
  void Write(const uint8_t* Data, int32_t Count);
  // Encodes everything waiting and emits the block being collected. With Final the last
  // block emitted is marked final: an empty one when nothing was left.
  void Flush(bool Final);

private:
  struct TToken {
    uint16_t Length;  // a literal's byte when Dist is 0
    uint16_t Dist;
  };

  // Match finder (DeflateWriter.cpp).
  bool Collect(int32_t MinPending);
  void Enter(int32_t From, int32_t To, int32_t Rel);
  void Chain(int32_t Index, int32_t Rel);
  void Slide();
  void Rebase();
  // Blocks (DeflateBlock.cpp).
  void StartBlock();
  void AddLiteral(uint8_t Byte) {
    Tokens[TokenCount++] = {Byte, 0};
    ++LitFreq[Byte];
    ++CountedTokens;
  }
  void AddMatch(int32_t Length, int32_t Dist) {
    Tokens[TokenCount++] = {uint16_t(Length), uint16_t(Dist)};
    const uint32_t ls = deflate::LengthSymbol[Length], ds = deflate::DistSymbol(uint32_t(Dist));
    ++LitFreq[257 + ls];
    ++DistFreq[ds];
    CountedTokens += 2 + (deflate::LengthExtra[ls] != 0) + (deflate::DistExtra[ds] != 0);
  }
  void EmitBlock(bool Final);

  static constexpr int32_t MaxCandidates = 64;
  static constexpr int32_t BufferSize = 131072;
  static constexpr int32_t MaxTokensPerBlock = 65526;  // a block ends once more are collected

  TBitWriter& Out;
  const int32_t MinLength;
  // Input: Buffer[0 ... End) holds up to 32 KB of history before Pos and the bytes waiting
  // from Pos on; BufferBase is the absolute position of Buffer[0].
  std::unique_ptr<uint8_t[]> Buffer;
  int32_t Pos = 0;
  int32_t End = 0;
  int64_t BufferBase = 0;
  // The candidates of a position are the 64 most recent positions with its two-byte key
  // (within 32 KB). Only those that also match the third byte can win, so the search walks
  // a chain of three-byte hashes instead and tells a candidate's rank among its two-byte
  // key's positions from per-key counters: KeyCount[key] counts the key's positions,
  // KeySeq[position] is that count when the position entered. A position p stands for the
  // match that starts at p - 1 (p holds the key's second byte). Positions are kept relative
  // to an origin that moves on every 2^30 bytes; RelPos is Pos's.
  // (16 bits suffice: within 32 KB fewer than 65,536 positions follow a candidate.)
  std::unique_ptr<uint16_t[]> KeyCount;
  std::unique_ptr<uint16_t[]> KeySeq;
  std::unique_ptr<int32_t[]> Head;
  std::unique_ptr<int32_t[]> Prev;
  int32_t RelPos = 0;
  // The newest position waits for its third byte before it joins its hash chain.
  int32_t Deferred = -1;  // buffer index, or -1
  int32_t DeferredRel = 0;

  // The block being collected.
  bool InBlock = false;
  std::unique_ptr<TToken[]> Tokens;
  int32_t TokenCount = 0;
  int32_t CountedTokens = 0;
  uint32_t LitFreq[deflate::LitLenSymbols];
  uint32_t DistFreq[deflate::DistSymbols];
};
