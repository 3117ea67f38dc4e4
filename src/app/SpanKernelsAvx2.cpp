// The span loops compiled for processors with AVX2 (see SpanKernels.h); this file alone is
// built with -mavx2 where the compiler targets x86. 24-bit spans go four pixels a step:
// the four pixel offsets of both images in one multiply-add, the blend of all twelve
// channels in 256-bit registers, and one store.
#include "SpanRuns.h"

#if defined(__AVX2__)
#include <immintrin.h>

#define GLIM_SPAN_NAMESPACE SpanAvx2
#include "SpanKernels.h"

namespace SpanAvx2 {

// Animations whose last frame L is at most this (128 frames) blend in 16-bit lanes: the
// weights f and L - f fit signed bytes and the mix P1 * f + P2 * (L - f) stays below 2^15.
constexpr int32_t MaxByteWeightFrames = 127;

// Four pixels at a time of 24-bit runs. Small: the blend of the short animations above,
// exact integer arithmetic; otherwise the single-precision division of the SSE2 loops.
template <bool Clamp, bool Small>
struct TWideKernel {
  explicit TWideKernel(const TRenderContext& C) : single(C) {
    const TSourceImage &i1 = *C.Image1, &i2 = *C.Image2;
    bits1 = i1.Bits, bits2 = i2.Bits;
    last = _mm256_set_pd(i2.Height - 1, i2.Width - 1, i1.Height - 1, i1.Width - 1);
    const int16_t s1 = int16_t(i1.BytesPerLine), s2 = int16_t(i2.BytesPerLine);
    factors = _mm256_setr_epi16(3, s1, 3, s2, 3, s1, 3, s2, 3, s1, 3, s2, 3, s1, 3, s2);
    const int32_t f = C.Blend->Frame, l = C.Blend->LastFrame;
    if (Small) {
      // n = P1 f + P2 (L - f); q = (n + L / 2) / L by the multiply-high of a 15-bit
      // dividend, exact with the magic m = ceil(2^(15 + s) / L), s = ceil(log2 L); a tie
      // (possible for even L only: then L divides n + L / 2) goes to the even one of q - 1, q.
      int32_t s = 0;
      while ((1 << s) < l) ++s;
      byteWeights = _mm256_set1_epi16(int16_t((l - f) << 8 | f));
      half = _mm256_set1_epi16(int16_t(l / 2));
      magic = _mm256_set1_epi16(int16_t(uint16_t(((1u << (15 + s)) + l - 1) / l)));
      shift = _mm_cvtsi32_si128(s - 1);
      divisor16 = _mm256_set1_epi16(int16_t(l));
      tieBit = _mm256_set1_epi16(l % 2 == 0 ? 1 : 0);
    } else {
      weights = _mm256_set1_epi32(int32_t(uint32_t(l - f) << 16 | uint32_t(f)));
      divisor = _mm256_set1_ps(float(l));
    }
    // Bytes 0-2, 4-6, 8-10, 12-14: the four pixels without their spare bytes.
    compact = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  }

  __m128i Rounded(__m256d S) const {
    if (Clamp) S = _mm256_min_pd(_mm256_max_pd(S, _mm256_setzero_pd()), last);
    return _mm256_cvtpd_epi32(S);  // u1, v1, u2, v2 rounded to nearest even
  }

  // Pixel bytes of image 1 and image 2 interleaved, eight per pixel.
  __m128i Fetch(uint32_t O1, uint32_t O2) const {
    uint32_t p1, p2;
    memcpy(&p1, bits1 + O1, 4);
    memcpy(&p2, bits2 + O2, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(p1)), _mm_cvtsi32_si128(int32_t(p2)));
  }

  // The source pixels sampled at S0 .. S3: image-1 and image-2 bytes interleaved, eight
  // per pixel.
  __m256i Fetch4(__m256d S0, __m256d S1, __m256d S2, __m256d S3) const {
    const __m128i uv01 = _mm_packs_epi32(Rounded(S0), Rounded(S1));
    const __m128i uv23 = _mm_packs_epi32(Rounded(S2), Rounded(S3));
    const __m256i o = _mm256_madd_epi16(_mm256_inserti128_si256(_mm256_castsi128_si256(uv01), uv23, 1), factors);
    const __m128i o01 = _mm256_castsi256_si128(o), o23 = _mm256_extracti128_si256(o, 1);
#if defined(__x86_64__)
    // Both offsets of a pixel in one move to a general register: few ports take these.
    const uint64_t w0 = uint64_t(_mm_cvtsi128_si64(o01)), w1 = uint64_t(_mm_extract_epi64(o01, 1));
    const uint64_t w2 = uint64_t(_mm_cvtsi128_si64(o23)), w3 = uint64_t(_mm_extract_epi64(o23, 1));
    const __m128i q01 = _mm_unpacklo_epi64(Fetch(uint32_t(w0), uint32_t(w0 >> 32)), Fetch(uint32_t(w1), uint32_t(w1 >> 32)));
    const __m128i q23 = _mm_unpacklo_epi64(Fetch(uint32_t(w2), uint32_t(w2 >> 32)), Fetch(uint32_t(w3), uint32_t(w3 >> 32)));
#else
    const __m128i q01 = _mm_unpacklo_epi64(Fetch(uint32_t(_mm_cvtsi128_si32(o01)), uint32_t(_mm_extract_epi32(o01, 1))),
                                           Fetch(uint32_t(_mm_extract_epi32(o01, 2)), uint32_t(_mm_extract_epi32(o01, 3))));
    const __m128i q23 = _mm_unpacklo_epi64(Fetch(uint32_t(_mm_cvtsi128_si32(o23)), uint32_t(_mm_extract_epi32(o23, 1))),
                                           Fetch(uint32_t(_mm_extract_epi32(o23, 2)), uint32_t(_mm_extract_epi32(o23, 3))));
#endif
    return _mm256_inserti128_si256(_mm256_castsi128_si256(q01), q23, 1);
  }

  // The twelve bytes of four pixels from their source pixels, in the low bytes.
  __m128i Mix(__m256i pairs) const {
    __m256i bytes;  // per 128-bit half: two pixels of four bytes, twice
    if (Small) {
      const __m256i x = _mm256_add_epi16(_mm256_maddubs_epi16(pairs, byteWeights), half);
      __m256i q = _mm256_srl_epi16(_mm256_mulhi_epu16(x, magic), shift);
      const __m256i tie = _mm256_cmpeq_epi16(_mm256_mullo_epi16(q, divisor16), x);
      q = _mm256_sub_epi16(q, _mm256_and_si256(_mm256_and_si256(tie, q), tieBit));
      bytes = _mm256_packus_epi16(q, q);
    } else {
      const __m256i zero = _mm256_setzero_si256();
      auto blend = [&](__m256i P) {
        const __m256i mix = _mm256_madd_epi16(P, weights);
        return _mm256_cvtps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(mix), divisor));
      };
      const __m256i q = _mm256_packs_epi32(blend(_mm256_unpacklo_epi8(pairs, zero)),
                                           blend(_mm256_unpackhi_epi8(pairs, zero)));
      bytes = _mm256_packus_epi16(q, q);
    }
    const __m256i ordered = _mm256_permute4x64_epi64(bytes, _MM_SHUFFLE(3, 1, 2, 0));
    return _mm_shuffle_epi8(_mm256_castsi256_si128(ordered), compact);
  }

  TKernel<Clamp, 3, true> single;  // the last pixels of a run, one by one
  const uint8_t *bits1, *bits2;
  __m256d last;
  __m256i factors, weights, byteWeights, half, magic, divisor16, tieBit;
  __m128i shift, compact;
  __m256 divisor;
};

// A run in registers: the sampling coordinates x1, y1, x2, y2 of its next pixel.
struct TWideRun {
  explicit TWideRun(const TSpanRun& R)
      : Out(R.Out), Left(R.Count), S(_mm256_setr_pd(R.S.X1, R.S.Y1, R.S.X2, R.S.Y2)),
        D(_mm256_setr_pd(R.D.X1, R.D.Y1, R.D.X2, R.D.Y2)) {}
  uint8_t* Out;
  int32_t Left;
  __m256d S, D;
};

// The source pixels of the run's next four pixels; their coordinates step on.
template <class K>
inline __m256i Fetch4(const K& Kernel, TWideRun& R) {
  const __m256d s0 = R.S, s1 = _mm256_add_pd(s0, R.D), s2 = _mm256_add_pd(s1, R.D), s3 = _mm256_add_pd(s2, R.D);
  R.S = _mm256_add_pd(s3, R.D);
  R.Left -= 4;
  return Kernel.Fetch4(s0, s1, s2, s3);
}

// Four pixels at Out; Wide: sixteen bytes written, the last four of which the run's next
// pixels write again.
inline void Store4(uint8_t* Out, __m128i V, bool Wide) {
  if (Wide) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), V);
  } else {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Out), V);
    const uint32_t rest = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(V, 8)));
    memcpy(Out + 8, &rest, 4);
  }
}

// A whole run. Four pixels are fetched while the four before them are mixed and stored:
// each group's work waits for loads, and the two stages keep more of it under way.
template <class K>
void DrawRun(const K& Kernel, TWideRun& R) {
  if (R.Left >= 4) {
    __m256i pairs = Fetch4(Kernel, R);  // R.Left: pixels after these
    while (R.Left >= 4) {
      const __m256i next = Fetch4(Kernel, R);
      Store4(R.Out, Kernel.Mix(pairs), true);
      R.Out += 12;
      pairs = next;
    }
    Store4(R.Out, Kernel.Mix(pairs), R.Left >= 2);
    R.Out += 12;
  }
  if (R.Left == 0) return;
  TRunState rest(R.Out, R.Left, _mm256_castpd256_pd128(R.S), _mm256_extractf128_pd(R.S, 1), _mm256_castpd256_pd128(R.D),
                 _mm256_extractf128_pd(R.D, 1));
  Finish(Kernel.single, rest);
}

template <bool Clamp, bool Small>
void DrawRuns24(const TRenderContext& C, const TSpanRun* Runs, int32_t Count) {
  const TWideKernel<Clamp, Small> kernel(C);
  for (int32_t k = 0; k < Count; ++k) {
    TWideRun run(Runs[k]);
    DrawRun(kernel, run);
  }
}

template <bool Clamp>
void DrawRuns24Wide(const TRenderContext& C, const TSpanRun* Runs, int32_t Count) {
  const int32_t l = C.Blend->LastFrame;
  (l >= 2 && l <= MaxByteWeightFrames ? DrawRuns24<Clamp, true> : DrawRuns24<Clamp, false>)(C, Runs, Count);
}

const TDrawRuns WideDrawers[8] = {
    RunDrawers[0], RunDrawers[1], RunDrawers[2], DrawRuns24Wide<false>,
    RunDrawers[4], RunDrawers[5], RunDrawers[6], DrawRuns24Wide<true>,
};

}  // namespace SpanAvx2

const TDrawRuns* Avx2RunDrawers() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? SpanAvx2::WideDrawers : nullptr;
}
#else
const TDrawRuns* Avx2RunDrawers() { return nullptr; }
#endif
