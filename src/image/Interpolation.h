// One-line resamplers (natural cubic spline and sinc) and the cubic spline they use. A line
// of SrcCount samples is stretched so that its first and last samples land on the first and
// last of DstCount outputs.
#pragma once
#include <cstdint>
#include <vector>

#include "MathUtils.h"

// One cubic segment: value A + B t + C t^2 + D t^3 at t = x - X0. The last element of an
// array holds the last knot: X0, A its value, B its slope, C = D = 0.
struct T4PolyRec {
  double X0, A, B, C, D;
};
using T4PolyRecArray = std::vector<T4PolyRec>;

// Resamples SrcCount bytes at Src into DstCount bytes at Dst (both at least 1).
using TLineResampler = void (*)(const uint8_t* Src, uint8_t* Dst, int32_t SrcCount, int32_t DstCount);

// Natural cubic spline (second derivative 0 at both ends) through the first Count points
// (0: all), whose X must increase. One point gives a constant, two a straight line.
void ComputeSplineCoefficients(const TFloatPointArray& Points, T4PolyRecArray& Segments, int32_t Count = 0);
// The spline's value at X; High is the index of the last element (the last knot).
double EvaluateSpline(const T4PolyRecArray& Segments, int32_t High, double X);

// Knot i at output position i (DstCount - 1) / (SrcCount - 1), each output the rounded
// spline value clamped to 0..255. One sample is replicated; one output takes Src[0].
void SplineResample(const uint8_t* Src, uint8_t* Dst, int32_t SrcCount, int32_t DstCount);
// Output j from the 65 samples around source position j (SrcCount - 1) / (DstCount - 1),
// weighted by Sinc of their distance, not normalised; positions outside the line repeat its
// end samples. One output takes Src[0].
void SincResample(const uint8_t* Src, uint8_t* Dst, int32_t SrcCount, int32_t DstCount);
