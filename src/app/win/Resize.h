// The resize window: the new width and height in pixels or percent, each a formula that
// may use w, h and r (the current width, height and their ratio), an aspect lock and the
// resampling method. The field coupling is portable (ResizeRules.h).
#pragma once
#include <cstdint>
#include <optional>

#include "LinarBitmap.h"
#include "ResizeRules.h"
#include "StdControls.h"
#include "win/StyleFormWin.h"
#include "win/ValueEditsWin.h"

// The list index chosen last, preselected next time.
extern int32_t LastResizeMethod;

class TResizeForm : public TStyleForm {
public:
  TResizeForm();

  TIntegerEdit* XEdit = nullptr;
  TIntegerEdit* YEdit = nullptr;
  TFloatEdit* XProc = nullptr;
  TFloatEdit* YProc = nullptr;
  TCheckBox* CheckBoxAspect = nullptr;
  TComboBox* MethodComboBox = nullptr;
  TButton* OkBtn = nullptr;
  TButton* CancelBtn = nullptr;

  int32_t OrigWidth = 0, OrigHeight = 0;
  double AspectRatio = 1;
  double ScaleX = 1, ScaleY = 1;

  // Resizes Image on OK with a new size; false for Cancel or an unchanged size (the image is
  // left alone). w, h and r are defined while the window is open and removed on every path.
  bool ShowResizeDialog(TLinearBitmap& Image);

  void XEditChange(TComponent& Sender);
  void YEditChange(TComponent& Sender);
  void XProcChange(TComponent& Sender);
  void YProcChange(TComponent& Sender);
  void CheckBoxAspectClick(TComponent& Sender);
  void OkBtnClick(TComponent& Sender);

private:
  // Writes the fields that follow from the one changed (Except) and enables OK.
  void ShowCoupling(const TValueEdit* Except);
  std::optional<TResizeCoupling> coupling_;
  bool onlyPixelResize_ = false;
};

// A new resize window for Image, freed afterwards; on true ScaleX and ScaleY hold the factors.
bool ShowResizeDialog(TLinearBitmap& Image, double& ScaleX, double& ScaleY);
