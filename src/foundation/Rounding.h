// The one rounding rule of the program: to nearest, halves to even. Conversions to
// int32 check the range first and raise instead of invoking undefined behaviour.
#pragma once
#include <cmath>
#include <cstdint>

#include "Exceptions.h"

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -0.5 -> -0), in the type given.
template <class TFloat>
inline TFloat RoundHalfEvenT(TFloat x) {
  TFloat r = std::floor(x);
  TFloat diff = x - r;
  if (diff > TFloat(0.5) || (diff == TFloat(0.5) && std::fmod(r, TFloat(2)) != 0)) r += 1;
  return r;
}
inline double RoundHalfEven(double x) { return RoundHalfEvenT(x); }
// The formula evaluator's 80-bit values.
inline long double RoundHalfEvenExtended(long double x) { return RoundHalfEvenT(x); }

inline bool FitsInt32(double x) { return x >= -2147483648.0 && x <= 2147483647.0; }

// Rounded to an int32; NaN or out of range raises "Invalid floating point operation".
inline int32_t RoundToInt(double x) {
  double r = RoundHalfEven(x);
  if (!FitsInt32(r)) RaiseInvalidOp();
  return static_cast<int32_t>(r);
}

// Truncated toward zero to an int32, with the same range check.
inline int32_t TruncToInt(double x) {
  double t = std::trunc(x);
  if (!FitsInt32(t)) RaiseInvalidOp();
  return static_cast<int32_t>(t);
}

inline int32_t FloorToInt(double x) {
  double t = std::floor(x);
  if (!FitsInt32(t)) RaiseInvalidOp();
  return static_cast<int32_t>(t);
}

inline int32_t CeilToInt(double x) {
  double t = std::ceil(x);
  if (!FitsInt32(t)) RaiseInvalidOp();
  return static_cast<int32_t>(t);
}
