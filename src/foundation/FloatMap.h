// A width x height map of doubles, row-major, the numeric container of the image code.
#pragma once
#include <cstdint>
#include <memory>

#include "Exceptions.h"
#include "StreamUtils.h"

GLIM_EXCEPTION(EFloatMap, Exception);

// The size fields of a map of doubles. Saving and loading are not implemented for maps.
class TBaseFloatMap : public TStreamClass {
public:
  virtual void Clear() = 0;

  int32_t Size = 0;          // Count * 8, bytes of the element array
  int32_t Width = 0;         // columns
  int32_t Height = 0;        // rows
  int32_t BytesPerLine = 0;  // Width * 8
  int32_t Count = 0;         // Width * Height
};

class TFloatMap : public TBaseFloatMap {
public:
  TFloatMap() = default;
  // CreateFrom: a new map assigned from Source.
  explicit TFloatMap(const TAssignObject& Source) { Assign(Source); }
  TFloatMap(const TFloatMap& Source) : TBaseFloatMap() { Assign(Source); }
  TFloatMap(TFloatMap&& Source) noexcept { TakeOver(Source); }
  TFloatMap& operator=(const TFloatMap& Source) {
    Assign(Source);
    return *this;
  }
  TFloatMap& operator=(TFloatMap&& Source) noexcept {
    TakeOver(Source);
    return *this;
  }
  ~TFloatMap() override = default;

  // Nothing when the size is unchanged; otherwise a new array, not cleared. A negative size,
  // or one whose byte size does not fit in 31 bits, raises EFloatMap before anything changes.
  void Allocate(int32_t Width, int32_t Height);
  double* ScanLine(int32_t Y) { return Map.get() + static_cast<intptr_t>(Y) * Width; }
  double* PixelAddress(int32_t X, int32_t Y) { return ScanLine(Y) + X; }
  // Takes Source's array and size; Source is left empty.
  void TakeOver(TFloatMap& Source) noexcept;

  // From a map: a copy. Other classes go through the copy protocol: TLinearBitmap copies
  // itself into and out of a map (LinarBitmap.h).
  void Assign(const TAssignObject& Source) override;
  void Clear() override;

  void Fill(double Value);
  void Zero();
  // Min starts at 1.7e308 and Max at -1.7e308, so an empty map leaves those.
  void GetMinMax(double& Min, double& Max) const;

  std::unique_ptr<double[]> Map;  // Count elements, element (x, y) at x + y * Width
};
