// The frame renderer's inner loops over row spans, written once with SSE2 intrinsics and
// compiled twice: for the baseline processor and, in SpanKernelsAvx2.cpp, for processors
// with AVX2, where the compiler encodes the same operations in their three-operand forms
// and 24-bit runs go four pixels a step in 256-bit registers. Each compilation puts
// its code in a namespace of its own (GLIM_SPAN_NAMESPACE) and uses no templates of the
// standard library, so that no function compiled for AVX2 can be shared with the
// baseline's code by the linker.
//
// Not a public header: only those two files include it.
#pragma once
#include <emmintrin.h>
#include <stdint.h>
#include <string.h>

#include "FrameRenderer.h"
#include "SpanRuns.h"

#ifndef GLIM_SPAN_NAMESPACE
#error "define GLIM_SPAN_NAMESPACE before including SpanKernels.h"
#endif

namespace GLIM_SPAN_NAMESPACE {

// The per-pixel work of a span: two conversions that round the sampling coordinates to
// nearest even, one multiply-add for both pixel offsets, and the blend of all channels at
// once (through the table for 8-bit pixels and very long animations).
template <bool Clamp, int PixelSize, bool FloatBlend>
struct TKernel {
  explicit TKernel(const TRenderContext& C) {
    const TSourceImage &i1 = *C.Image1, &i2 = *C.Image2;
    bits1 = i1.Bits, bits2 = i2.Bits, blend = C.Blend->Table;
    last1 = _mm_set_pd(i1.Height - 1, i1.Width - 1), last2 = _mm_set_pd(i2.Height - 1, i2.Width - 1);
    // Offset of (u, v) = u * PixelSize + v * BytesPerLine, for both images in one madd.
    factors = _mm_set_epi16(0, 0, int16_t(i2.BytesPerLine), PixelSize, 0, 0, int16_t(i1.BytesPerLine), PixelSize);
    // (P1, P2) pairs times (f, L - f), and L.
    const int32_t f = C.Blend->Frame, l = C.Blend->LastFrame;
    weights = _mm_set1_epi32(int32_t(uint32_t(l - f) << 16 | uint32_t(f)));
    divisor = _mm_set1_ps(float(l));
  }

  // The two byte offsets of the pixels sampled at uv1 and uv2, in 32-bit lanes 0 and 2.
  __m128i Offsets(__m128d Uv1, __m128d Uv2) const {
    if (Clamp) {
      const __m128d zero = _mm_setzero_pd();
      Uv1 = _mm_min_pd(_mm_max_pd(Uv1, zero), last1);
      Uv2 = _mm_min_pd(_mm_max_pd(Uv2, zero), last2);
    }
    // 16-bit u1, v1, 0, 0, u2, v2, 0, 0.
    const __m128i uv = _mm_packs_epi32(_mm_cvtpd_epi32(Uv1), _mm_cvtpd_epi32(Uv2));
    return _mm_madd_epi16(uv, factors);
  }

  // The frame pixel for source pixels at byte offsets O1 and O2, in the low three bytes.
  uint32_t Pixel(uint32_t O1, uint32_t O2) const {
    if (PixelSize == 1) return blend[bits1[O1] << 8 | bits2[O2]] * 0x010101u;
    uint32_t p1, p2;
    memcpy(&p1, bits1 + O1, 4);
    memcpy(&p2, bits2 + O2, 4);
    if (FloatBlend) {
      const __m128i pairs = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(p1)), _mm_cvtsi32_si128(int32_t(p2)));
      const __m128i mix = _mm_madd_epi16(_mm_unpacklo_epi8(pairs, _mm_setzero_si128()), weights);
      const __m128i v = _mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(mix), divisor));
      return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(v, v), v)));
    }
    // 16-bit lanes P1 << 8 | P2 per channel: the blend table's index.
    const __m128i index = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(p2)), _mm_cvtsi32_si128(int32_t(p1)));
    return uint32_t(blend[_mm_extract_epi16(index, 0)]) | uint32_t(blend[_mm_extract_epi16(index, 1)]) << 8 |
           uint32_t(blend[_mm_extract_epi16(index, 2)]) << 16;
  }

  uint32_t operator()(__m128d Uv1, __m128d Uv2) const {
    const __m128i o = Offsets(Uv1, Uv2);
    return Pixel(uint32_t(_mm_cvtsi128_si32(o)), uint32_t(_mm_cvtsi128_si32(_mm_unpackhi_epi64(o, o))));
  }

  const uint8_t *bits1, *bits2, *blend;
  __m128d last1, last2;
  __m128i factors, weights;
  __m128 divisor;
};

// A run in registers: the sampling coordinates of its next pixel and their steps.
struct TRunState {
  explicit TRunState(const TSpanRun& R)
      : TRunState(R.Out, R.Count, _mm_set_pd(R.S.Y1, R.S.X1), _mm_set_pd(R.S.Y2, R.S.X2), _mm_set_pd(R.D.Y1, R.D.X1),
                  _mm_set_pd(R.D.Y2, R.D.X2)) {}
  // Uv1: x1, y1 in the low and high lane; Uv2: x2, y2.
  TRunState(uint8_t* Out, int32_t Left, __m128d Uv1, __m128d Uv2, __m128d D1, __m128d D2)
      : Out(Out), Left(Left), Uv1(Uv1), Uv2(Uv2), D1(D1), D2(D2) {}
  void Step() {
    Out += 3;
    --Left;
    Uv1 = _mm_add_pd(Uv1, D1);
    Uv2 = _mm_add_pd(Uv2, D2);
  }
  uint8_t* Out;
  int32_t Left;
  __m128d Uv1, Uv2, D1, D2;
};

inline void Store3(uint8_t* Out, uint32_t V) {
  Out[0] = uint8_t(V), Out[1] = uint8_t(V >> 8), Out[2] = uint8_t(V >> 16);
}

// The rest of one run. Every pixel but the last is written four bytes wide; the byte after
// the run belongs to someone else.
template <class K>
void Finish(const K& Kernel, TRunState& R) {
  for (;;) {
    const uint32_t v = Kernel(R.Uv1, R.Uv2);
    if (R.Left == 1) {
      Store3(R.Out, v);
      return;
    }
    memcpy(R.Out, &v, 4);
    R.Step();
  }
}

template <bool Clamp, int PixelSize, bool FloatBlend>
void DrawRuns(const TRenderContext& C, const TSpanRun* Runs, int32_t Count) {
  const TKernel<Clamp, PixelSize, FloatBlend> kernel(C);
  for (int32_t k = 0; k < Count; ++k) {
    TRunState run(Runs[k]);
    Finish(kernel, run);
  }
}

// The loops for every kind of triangle, by index Clamp * 4 + (PixelSize == 3) * 2 + FloatBlend
// (8-bit pixels always blend through the table).
inline const TDrawRuns RunDrawers[8] = {
    DrawRuns<false, 1, false>, DrawRuns<false, 1, false>, DrawRuns<false, 3, false>, DrawRuns<false, 3, true>,
    DrawRuns<true, 1, false>,  DrawRuns<true, 1, false>,  DrawRuns<true, 3, false>,  DrawRuns<true, 3, true>,
};

}  // namespace GLIM_SPAN_NAMESPACE
