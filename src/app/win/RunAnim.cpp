#include "win/RunAnim.h"

TAnimForm* AnimForm = nullptr;

// Placeholder until the window itself lands.
void TAnimForm::RunAnimation(TAnimationDef&, TLinearBitmap&, TLinearBitmap&, bool, bool) {}
