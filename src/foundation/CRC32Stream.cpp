#include "CRC32Stream.h"

#include <array>
#include <cstring>

namespace {

// Eight tables let the loop fold eight bytes per step; Table[0] is the usual bytewise one.
using TCRCTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr TCRCTables MakeTables() {
  TCRCTables t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n)
    for (int k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  return t;
}

constexpr TCRCTables Tables = MakeTables();

uint32_t Load32LE(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

uint32_t UpdateCRC32(uint32_t c, const void* Buffer, size_t Count) {
  const uint8_t* p = static_cast<const uint8_t*>(Buffer);
  for (; Count >= 8; Count -= 8, p += 8) {
    const uint32_t lo = Load32LE(p) ^ c, hi = Load32LE(p + 4);
    c = Tables[7][lo & 0xFF] ^ Tables[6][(lo >> 8) & 0xFF] ^ Tables[5][(lo >> 16) & 0xFF] ^
        Tables[4][lo >> 24] ^ Tables[3][hi & 0xFF] ^ Tables[2][(hi >> 8) & 0xFF] ^
        Tables[1][(hi >> 16) & 0xFF] ^ Tables[0][hi >> 24];
  }
  for (; Count > 0; --Count) c = Tables[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
  return c;
}

TCRC32Stream::TCRC32Stream(TBaseStream* Source) : TFilterStream(Source) {
  CanRead = Source->CanRead;
  CanWrite = Source->CanWrite;
}

int32_t TCRC32Stream::Write(const void* Buffer, int32_t Count) {
  if (Count > 0) CRCValue = UpdateCRC32(CRCValue, Buffer, size_t(Count));
  return Source->Write(Buffer, Count);
}

int32_t TCRC32Stream::Read(void* Buffer, int32_t Count) {
  const int32_t n = Source->Read(Buffer, Count);
  if (n > 0) CRCValue = UpdateCRC32(CRCValue, Buffer, size_t(n));
  return n;
}
