#include "LinarBitmapBackend.h"

namespace PlatformBitmap {

bool AssignFrom(TLinearBitmap&, const TAssignObject&) { return false; }

bool AssignTo(const TLinearBitmap&, TAssignObject&) { return false; }

}  // namespace PlatformBitmap
