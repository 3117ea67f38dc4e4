// A plain transcription of the deflate writer's fixed algorithm (bucket search over a ring
// window, byte-wise bit output), slow but easy to check by eye. The tests hold the fast
// writer's bytes against it.
#pragma once
#include <cstdint>
#include <vector>

class TReferenceDeflater {
public:
  TReferenceDeflater();
  void Write(const uint8_t* Data, int32_t Count);
  void Flush();
  // Marks the next block final, flushes and completes the last byte.
  std::vector<uint8_t> Close();

  std::vector<uint8_t> Out;

private:
  struct TToken {
    uint16_t Value, Tag;  // Tag 65535: literal/length symbol; 65534: distance symbol; else extra bits
  };
  void WriteBits(uint32_t Value, int32_t Count);
  void Take(const uint8_t* Data, int32_t Count);
  void Collect();
  void Group();
  void Advance(int32_t N);
  void EmitBlock();

  std::vector<uint8_t> Window;
  uint16_t WindowPos = 0, CopyPos = 0;
  int32_t Pending = 0;
  bool LastBlock = false, Flushing = false, InBlock = false;
  int64_t AbsPos = 0;
  std::vector<int64_t> Slots;     // 64 per key
  std::vector<uint8_t> Counters;  // one per key
  std::vector<TToken> Tokens;
  uint8_t BitByte = 0;
  int32_t OutBits = 0;
};
