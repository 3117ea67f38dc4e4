// Scalar maths shared by the resamplers, the curve code and the alignment.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct TFloatPoint {
  double X, Y;
};
using TFloatPointArray = std::vector<TFloatPoint>;

inline TFloatPoint FloatPoint(double X, double Y) { return {X, Y}; }

// sin(pi x) / (pi x), and 1 close to 0.
double Sinc(double X);

// Min when Value < Min, else Max when Value > Max: Min wins when the range is empty.
inline int32_t EnsureRange(int32_t Value, int32_t Min, int32_t Max) {
  if (Value < Min) return Min;
  if (Value > Max) return Max;
  return Value;
}
inline double EnsureRangeFloat(double Value, double Min, double Max) {
  if (Value < Min) return Min;
  if (Value > Max) return Max;
  return Value;
}

// N rounded up to a multiple of 4 (wrapping like the 32-bit arithmetic it stands for).
inline int32_t AlignToDWord(int32_t N) {
  return static_cast<int32_t>((static_cast<uint32_t>(N) + 3u) & ~3u);
}

// One row of a tridiagonal matrix: sub-diagonal, diagonal, super-diagonal element.
using TTridiagonalRow = std::array<double, 3>;

// Solves A x = B in place by the Thomas method, without pivoting, over the first Count
// rows (0: all rows of A). B receives x; the diagonals of A are overwritten. A zero pivot
// raises EZeroDivide; a Count beyond A or B raises "Range check error".
void SolveTridiagonal(std::span<TTridiagonalRow> A, std::span<double> B, int32_t Count = 0);
