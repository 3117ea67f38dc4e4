// The rotate dialog: left or right by a right angle or a free angle, on a background colour
// proposed anew from the image each time. The last angle is proposed next time.
#pragma once
#include "ExtControls.h"
#include "LinarBitmap.h"
#include "StdControls.h"
#include "win/StyleFormWin.h"
#include "win/ValueEditsWin.h"

// Signed degrees, positive meaning left.
extern double LastRotateAngle;

class TRotateDialog : public TStyleForm {
public:
  TRotateDialog();

  TRadioGroup* DirectionBox = nullptr;
  TRadioGroup* AngleBox = nullptr;
  TFloatEdit* AngleEdit = nullptr;
  TPanel* ColorPanel = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;

  double Angle = 90;  // degrees, not negative

  void FormCreate(TComponent& Sender);
  void AngleBoxClick(TComponent& Sender);
  void AngleEditChange(TComponent& Sender);
  void ColorPanelClick(TComponent& Sender);
};

// Shows Dialog for Bitmap and rotates it on OK.
bool ExecuteRotateDialog(TRotateDialog& Dialog, TLinearBitmap& Bitmap);
// A new dialog each time; false for an empty bitmap or Cancel.
bool ShowRotateDialog(TLinearBitmap& Bitmap);
