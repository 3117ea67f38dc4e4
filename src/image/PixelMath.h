// Small arithmetic shared by the pixel routines: rounding of sums and bilinear mixes, with
// the program's rule (to nearest, halves to even), fast enough for the per-pixel paths.
#pragma once
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "Exceptions.h"

// Num / Den rounded to nearest with halves to even, exactly in integers. Den must be > 0.
inline int64_t DivRoundHalfEven(int64_t Num, int64_t Den) {
  int64_t q = Num / Den, r = Num % Den;
  if (r < 0) {  // floor division
    --q;
    r += Den;
  }
  const int64_t twice = 2 * r;
  if (twice > Den || (twice == Den && (q & 1))) ++q;
  return q;
}

// Nearest integer with halves to even for 0 <= X < 2^51, by the FPU's own rounding (SSE
// doubles round to nearest-even); NaN and values outside that range are the caller's to
// keep away.
inline int32_t RoundSmall(double X) {
  constexpr double Magic = 6755399441055744.0;  // 1.5 * 2^52; IEEE rules forbid folding the pair
  return static_cast<int32_t>((X + Magic) - Magic);
}

inline uint8_t ClampByte(int64_t V) { return static_cast<uint8_t>(V < 0 ? 0 : V > 255 ? 255 : V); }

// (1 - fx)(1 - fy) a + fx (1 - fy) b + (1 - fx) fy c + fx fy d, each product formed in
// that order, so that every caller gives the same bits.
inline double BilinearMix(double Fx, double Fy, double A, double B, double C, double D) {
  return (1 - Fx) * (1 - Fy) * A + Fx * (1 - Fy) * B + (1 - Fx) * Fy * C + Fx * Fy * D;
}

// One output row of the 2 x 2 halving: W pixels of PS bytes from rows A and B (2W pixels),
// (a + b + c + d + 2) shr 2 per byte position.
template <int PS>
inline void HalveRowPairPlain(const uint8_t* A, const uint8_t* B, uint8_t* Out, int32_t W) {
  for (int32_t x = 0; x < W; ++x, A += 2 * PS, B += 2 * PS, Out += PS)
    for (int c = 0; c < PS; ++c) Out[c] = uint8_t((A[c] + A[c + PS] + B[c] + B[c + PS] + 2) >> 2);
}

template <int PS>
inline void HalveRowPair(const uint8_t* A, const uint8_t* B, uint8_t* Out, int32_t W) {
  HalveRowPairPlain<PS>(A, B, Out, W);
}

#ifdef __SSE2__
// (a + b + c + d + 2) shr 2 of 16 byte lanes, exactly: the mean of the two rounded-up
// pair means is one too high just when their sum is odd and a pair mean was rounded.
inline __m128i Mean4(__m128i A, __m128i B, __m128i C, __m128i D) {
  const __m128i ab = _mm_avg_epu8(A, B), cd = _mm_avg_epu8(C, D);
  const __m128i rounded = _mm_or_si128(_mm_xor_si128(A, B), _mm_xor_si128(C, D));
  const __m128i fix = _mm_and_si128(_mm_and_si128(_mm_xor_si128(ab, cd), rounded), _mm_set1_epi8(1));
  return _mm_sub_epi8(_mm_avg_epu8(ab, cd), fix);
}

// 24-bit: the means at every byte position of 16 output pixels at a time (each with the
// byte three positions on), then the first three of every six.
template <>
inline void HalveRowPair<3>(const uint8_t* A, const uint8_t* B, uint8_t* Out, int32_t W) {
  alignas(16) uint8_t means[96];
  const int64_t used = 6 * int64_t{W};
  int32_t x = 0;
  for (; 6 * int64_t{x} + 99 <= used; x += 16) {  // every load inside the two rows
    const uint8_t* a = A + 6 * x;
    const uint8_t* b = B + 6 * x;
    for (int k = 0; k < 96; k += 16) {
      auto load = [](const uint8_t* P) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P)); };
      _mm_store_si128(reinterpret_cast<__m128i*>(means + k), Mean4(load(a + k), load(a + k + 3), load(b + k), load(b + k + 3)));
    }
    for (int i = 0; i < 16; ++i) std::memcpy(Out + 3 * (x + i), means + 6 * i, 3);
  }
  HalveRowPairPlain<3>(A + 6 * x, B + 6 * x, Out + 3 * x, W - x);
}

// 8-bit: the means at every position (with the next byte), the even ones packed.
template <>
inline void HalveRowPair<1>(const uint8_t* A, const uint8_t* B, uint8_t* Out, int32_t W) {
  auto load = [](const uint8_t* P) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P)); };
  const __m128i even = _mm_set1_epi16(0xFF);
  const int64_t used = 2 * int64_t{W};
  int32_t x = 0;
  for (; 2 * int64_t{x} + 33 <= used; x += 16) {  // every load inside the two rows
    const uint8_t* a = A + 2 * x;
    const uint8_t* b = B + 2 * x;
    const __m128i lo = _mm_and_si128(Mean4(load(a), load(a + 1), load(b), load(b + 1)), even);
    const __m128i hi = _mm_and_si128(Mean4(load(a + 16), load(a + 17), load(b + 16), load(b + 17)), even);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + x), _mm_packus_epi16(lo, hi));
  }
  HalveRowPairPlain<1>(A + 2 * x, B + 2 * x, Out + x, W - x);
}
#endif
