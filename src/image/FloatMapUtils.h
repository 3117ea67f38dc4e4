// Edge-directed doubling of a float map: each new sample is interpolated from its four
// nearest known neighbours with weights fitted by least squares to the local structure, so
// that edges stay sharp.
#pragma once
#include <cstdint>

#include "FloatMap.h"

// Doubles Map (2 Width x 2 Height), source sample (x, y) landing at (2x, 2y). M is the side
// of the fitting window, 4 or 6. Dest nullptr or Map: in place; otherwise Dest receives the
// result and Map is unchanged. A map whose doubled size does not fit raises EFloatMap before
// anything changes. Progress runs from 0 to 99.
void EnlargeEdgeDirected(TFloatMap& Map, int32_t M, TFloatMap* Dest = nullptr);
