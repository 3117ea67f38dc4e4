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
  explicit TDeflateWriter(TBitWriter& Out);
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
  void CollectGroup();
  void Advance(int32_t Count);
  void Slide();
  void Rebase();
  // Blocks (DeflateBlock.cpp).
  void StartBlock();
  void AddLiteral(uint8_t Byte);
  void AddMatch(int32_t Length, int32_t Dist);
  void EmitBlock(bool Final);

  static constexpr int32_t MaxCandidates = 64;
  static constexpr int32_t BufferSize = 131072;
  static constexpr int32_t MaxTokensPerBlock = 65526;  // a block ends once more are collected

  TBitWriter& Out;
  // Input: Buffer[0 ... End) holds up to 32 KB of history before Pos and the bytes waiting
  // from Pos on; BufferBase is the absolute position of Buffer[0].
  std::unique_ptr<uint8_t[]> Buffer;
  int32_t Pos = 0;
  int32_t End = 0;
  int64_t BufferBase = 0;
  // Head[key] is the newest position whose byte and the one before it form key; Prev links
  // each position to the previous one with its key. Positions are kept relative to an origin
  // that moves on every 2^30 bytes; RelPos is Pos's.
  std::unique_ptr<int32_t[]> Head;
  std::unique_ptr<int32_t[]> Prev;
  int32_t RelPos = 0;
  // The block being collected.
  bool InBlock = false;
  std::unique_ptr<TToken[]> Tokens;
  int32_t TokenCount = 0;
  int32_t CountedTokens = 0;
  uint32_t LitFreq[deflate::LitLenSymbols];
  uint32_t DistFreq[deflate::DistSymbols];
};
