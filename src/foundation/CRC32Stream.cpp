#include "CRC32Stream.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif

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

uint32_t UpdateCRC32Tables(uint32_t c, const uint8_t* p, size_t Count) {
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

#if defined(__i386__) || defined(__x86_64__)
// Carry-less multiplication folds 64 bytes a step: each 128-bit lane of the running
// remainder is multiplied by x^(512 + 32) and x^(512 - 32) mod P (bit-reflected) and added
// to the data 64 bytes on; four lanes fold into one, the last 128 bits reduce to 64 and 32,
// and a Barrett reduction gives the register. Count: a multiple of 16, at least 64.
#define GLIM_CLMUL [[gnu::target("pclmul,sse4.1")]]
GLIM_CLMUL inline __m128i Load128(const uint8_t* P) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P)); }
// A.low * K.low ^ A.high * K.high: a lane moved on by the distance the constants stand for.
GLIM_CLMUL inline __m128i Fold(__m128i A, __m128i K) {
  return _mm_xor_si128(_mm_clmulepi64_si128(A, K, 0x00), _mm_clmulepi64_si128(A, K, 0x11));
}

GLIM_CLMUL uint32_t UpdateCRC32Clmul(uint32_t c, const uint8_t* p, size_t Count) {
  __m128i x0 = _mm_xor_si128(Load128(p), _mm_cvtsi32_si128(int32_t(c))), x1 = Load128(p + 16), x2 = Load128(p + 32),
          x3 = Load128(p + 48);
  p += 64, Count -= 64;
  const __m128i k512 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  for (; Count >= 64; p += 64, Count -= 64) {
    x0 = _mm_xor_si128(Fold(x0, k512), Load128(p));
    x1 = _mm_xor_si128(Fold(x1, k512), Load128(p + 16));
    x2 = _mm_xor_si128(Fold(x2, k512), Load128(p + 32));
    x3 = _mm_xor_si128(Fold(x3, k512), Load128(p + 48));
  }
  const __m128i k128 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  __m128i x = _mm_xor_si128(Fold(x0, k128), x1);
  x = _mm_xor_si128(Fold(x, k128), x2);
  x = _mm_xor_si128(Fold(x, k128), x3);
  for (; Count >= 16; p += 16, Count -= 16) x = _mm_xor_si128(Fold(x, k128), Load128(p));
  // 128 bits to 64 (with 32 zero bits appended), then to 32 + 64.
  x = _mm_xor_si128(_mm_clmulepi64_si128(x, k128, 0x10), _mm_srli_si128(x, 8));
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
  x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), _mm_set_epi64x(0, 0x163cd6124), 0x00),
                    _mm_srli_si128(x, 4));
  // Barrett: P' = 0x1db710641, mu = 0x1f7011641.
  const __m128i poly = _mm_set_epi64x(0x1f7011641, 0x1db710641);
  __m128i t = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), poly, 0x10), low32);
  t = _mm_xor_si128(_mm_clmulepi64_si128(t, poly, 0x00), x);
  return uint32_t(_mm_extract_epi32(t, 1));
}

#undef GLIM_CLMUL

bool HasClmul() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}
#endif

}  // namespace

uint32_t UpdateCRC32(uint32_t c, const void* Buffer, size_t Count) {
  const uint8_t* p = static_cast<const uint8_t*>(Buffer);
#if defined(__i386__) || defined(__x86_64__)
  static const bool clmul = HasClmul();
  if (clmul && Count >= 64) {
    const size_t whole = Count & ~size_t(15);
    c = UpdateCRC32Clmul(c, p, whole);
    p += whole, Count -= whole;
  }
#endif
  return UpdateCRC32Tables(c, p, Count);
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
