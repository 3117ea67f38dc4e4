// Row spans as the frame renderer's inner loops take them, and the choice between the
// loops built for the baseline processor and those for processors with AVX2.
#pragma once
#include <cstdint>

#include "FrameRenderer.h"

// Count pixels from Out on, the first sampled at S, each next one at the sampling
// coordinates of the one before plus D.
struct TSpanRun {
  uint8_t* Out;
  int32_t Count;
  TSampling S, D;
};

// Draws runs of different rows, in any order.
using TDrawRuns = void (*)(const TRenderContext& Context, const TSpanRun* Runs, int32_t Count);

// The loops for the processor's AVX2, or nullptr where the build or the processor has none.
// By index Clamp * 4 + (PixelSize == 3) * 2 + FloatBlend.
const TDrawRuns* Avx2RunDrawers();
