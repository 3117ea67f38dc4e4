// Small arithmetic shared by the pixel routines: rounding of sums and bilinear mixes, with
// the program's rule (to nearest, halves to even), fast enough for the per-pixel paths.
#pragma once
#include <cstdint>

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
inline void HalveRowPair(const uint8_t* A, const uint8_t* B, uint8_t* Out, int32_t W) {
  for (int32_t x = 0; x < W; ++x, A += 2 * PS, B += 2 * PS, Out += PS)
    for (int c = 0; c < PS; ++c) Out[c] = uint8_t((A[c] + A[c + PS] + B[c] + B[c + PS] + 2) >> 2);
}
