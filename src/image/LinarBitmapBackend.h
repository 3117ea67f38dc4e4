// Copies between TLinearBitmap and the platform's bitmap class, which only the Windows tree
// has (LinarBitmapWin.cpp; LinarBitmapPosix.cpp knows no platform bitmap).
#pragma once
#include "LinarBitmap.h"

namespace PlatformBitmap {
// False when Source is no platform bitmap.
bool AssignFrom(TLinearBitmap& Image, const TAssignObject& Source);
// False when Dest is no platform bitmap.
bool AssignTo(const TLinearBitmap& Image, TAssignObject& Dest);
}  // namespace PlatformBitmap
