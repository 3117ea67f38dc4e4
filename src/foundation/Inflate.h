// The deflate reader's engine: decodes stored, fixed-code and dynamic-code blocks into a
// window and hands the bytes out as asked. It decodes lazily (a block header is read only
// when more bytes are wanted) and rejects data that forms no valid code with
// "Error in compressed data".
#pragma once
#include <cstdint>
#include <memory>

#include "BitStream.h"
#include "InflateTables.h"

class TInflater {
public:
  explicit TInflater(TBitReader& In);
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  // Up to Count bytes; fewer only once the final block has ended.
  int32_t Read(uint8_t* Buffer, int32_t Count);
  bool Ended() const { return State == TState::Ended; }
  // Decoded bytes not yet handed out.
  int32_t Pending() const { return Pos - Delivered; }

private:
  // After a data error every later read fails the same way.
  enum class TState { Header, Stored, Huffman, Ended, Failed };

  int32_t Decode(uint8_t* Buffer, int32_t Count);
  void ReadHeader();
  void ReadDynamicCodes();
  void EndBlock();
  // Stored bytes straight into Buffer; the window is not updated (see KeepHistory).
  int32_t CopyStored(uint8_t* Buffer, int32_t Count);
  // The window's history goes on with Count bytes handed out from Bytes.
  void KeepHistory(const uint8_t* Bytes, int32_t Count);
  void DecodeHuffman(int32_t Limit);
  // The hot loop, while FastInput bytes are buffered; true at the end of the block.
  bool DecodeFast(uint8_t*& Out, const uint8_t* Stop);
  // Taking input bytes one at a time; true at the end of the block.
  bool DecodeCareful(uint8_t*& Out, const uint8_t* Stop);
  uint32_t DecodeSymbol(const uint32_t* Table, unsigned PrimaryBits);

  // Window: 32 KB of history, room to decode into, and room for one match and an 8-byte
  // copy beyond that.
  static constexpr int32_t History = 32768;
  static constexpr int32_t DecodeEnd = History + 65536;
  static constexpr int32_t FastInput = 8;

  TBitReader& In;
  std::unique_ptr<uint8_t[]> Window;
  int32_t Pos = 0;        // where the next decoded byte goes
  int32_t Delivered = 0;  // first byte not yet handed out
  TState State = TState::Header;
  bool FinalBlock = false;
  int32_t StoredLeft = 0;
  const uint32_t* LitLen = nullptr;
  const uint32_t* Dist = nullptr;
  unsigned LitLenShortest = 0;  // no code is shorter: so many bits are certainly needed
  unsigned DistShortest = 0;
  std::unique_ptr<uint32_t[]> LitLenTable;
  std::unique_ptr<uint32_t[]> DistTable;
};
