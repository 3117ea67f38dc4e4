#include "Adler32.h"

#include <cstring>

namespace {

constexpr uint32_t Base = 65521;
// The most bytes whose sums cannot overflow 32 bits before the next reduction.
constexpr int32_t MaxRun = 5552;

}  // namespace

void Adler32Init(TAdler32& S) {
  S.A = 1;
  S.B = 0;
}

void Adler32Update(TAdler32& S, const void* Buffer, int32_t Count) {
  const uint8_t* p = static_cast<const uint8_t*>(Buffer);
  uint32_t a = S.A, b = S.B;
  while (Count > 0) {
    int32_t n = Count < MaxRun ? Count : MaxRun;
    Count -= n;
    for (; n >= 8; n -= 8, p += 8) {
      a += p[0]; b += a;
      a += p[1]; b += a;
      a += p[2]; b += a;
      a += p[3]; b += a;
      a += p[4]; b += a;
      a += p[5]; b += a;
      a += p[6]; b += a;
      a += p[7]; b += a;
    }
    for (; n > 0; --n) {
      a += *p++;
      b += a;
    }
    a %= Base;
    b %= Base;
  }
  S.A = a;
  S.B = b;
}

void Adler32UpdateByte(TAdler32& S, uint8_t Byte) {
  S.A = (S.A + Byte) % Base;
  S.B = (S.B + S.A) % Base;
}

uint32_t Adler32Value(const TAdler32& S) {
  const uint32_t v = (S.B << 16) | S.A;
  const uint8_t bytes[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  uint32_t stored;
  std::memcpy(&stored, bytes, 4);
  return stored;
}
