// The "Auto accommodate" window: which of scale and rotation the fit may use and whether
// the result keeps only the overlap; OK aligns the active image onto the other by the
// markers (Accommodate.h). Made on first use and kept, so the boxes keep the last choice.
#pragma once
#include "AnimDef.h"
#include "LinarBitmap.h"
#include "StdControls.h"
#include "win/StyleFormWin.h"

class TAutoWarpForm : public TStyleForm {
public:
  TAutoWarpForm();
  ~TAutoWarpForm() override;

  TGroupBox* GroupBox1 = nullptr;  // captioned with the active image's file name
  TCheckBox* ResizeBox = nullptr;
  TCheckBox* RotateBox = nullptr;
  TGroupBox* GroupBox2 = nullptr;
  TCheckBox* CropBox = nullptr;
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;

  // Set before showing: (X1, Y1) of each pair lies in ActiveImage, (X2, Y2) in OtherImage.
  TAnimationDef* Animation = nullptr;
  TLinearBitmap* ActiveImage = nullptr;
  TLinearBitmap* OtherImage = nullptr;

  // Aligns and closes with OK; an error reaches the application's handler and the window
  // stays open with images and markers unchanged.
  void OKBtnClick(TComponent& Sender);
};

extern TAutoWarpForm* AutoWarpForm;
