// The animation window: plays, steps through (test mode) or exports an animation in its
// own modal window. One instance, AnimForm, is made at start-up and reused for every run.
#pragma once
#include "AnimDef.h"
#include "LinarBitmap.h"
#include "win/PanelFrame.h"

class TAnimForm : public TFormFrame {
public:
  // NotTest false: test mode with the track bar; SaveFrames: export every played frame.
  // Image1 and Image2 are the same object for a warp. Returns when the window has closed.
  void RunAnimation(TAnimationDef& Animation, TLinearBitmap& Image1, TLinearBitmap& Image2, bool NotTest,
                    bool SaveFrames);
};

extern TAnimForm* AnimForm;
