#include "CRC32Stream.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

// Sixteen tables let the loop fold sixteen bytes per step; Table[0] is the usual bytewise one.
using TCRCTables = std::array<std::array<uint32_t, 256>, 16>;

constexpr TCRCTables MakeTables() {
  TCRCTables t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n)
    for (int k = 1; k < 16; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  return t;
}

constexpr TCRCTables Tables = MakeTables();

uint32_t Load32LE(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

}  // namespace

uint32_t UpdateCRC32(uint32_t c, const void* Buffer, size_t Count) {
  const uint8_t* p = static_cast<const uint8_t*>(Buffer);
  const auto& t = Tables;
  for (; Count >= 16; Count -= 16, p += 16) {
    const uint32_t a = Load32LE(p) ^ c, b = Load32LE(p + 4), d = Load32LE(p + 8), e = Load32LE(p + 12);
    c = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
        t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
        t[7][d & 0xFF] ^ t[6][(d >> 8) & 0xFF] ^ t[5][(d >> 16) & 0xFF] ^ t[4][d >> 24] ^
        t[3][e & 0xFF] ^ t[2][(e >> 8) & 0xFF] ^ t[1][(e >> 16) & 0xFF] ^ t[0][e >> 24];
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

const uint8_t* TCRC32Stream::LookAhead(int32_t Min, int32_t& Count) {
  view_ = Source->LookAhead(Min, Count);
  return view_;
}

void TCRC32Stream::Consume(int32_t N) {
  if (N <= 0 || !view_) return;
  CRCValue = UpdateCRC32(CRCValue, view_, size_t(N));
  view_ += N;
  Source->Consume(N);
}
