// The noise-reduction dialog: strength, window size and the double-size choice of the
// adaptive smoothing filter, with a preview in the image window. The settings of the last
// OK are kept for the run.
#pragma once
#include <memory>

#include "Forms.h"
#include "ImagePreview.h"
#include "LinarBitmap.h"
#include "StdControls.h"
#include "win/StyleFormWin.h"
#include "win/ValueEditsWin.h"

extern int32_t LastFilterStrength;
extern int32_t LastFilterSize;  // index: 0 3 x 3, 1 5 x 5, 2 7 x 7
extern bool LastFilterDoubleSize;

class TAdaptiveSmoothFilterForm : public TStyleForm {
public:
  TAdaptiveSmoothFilterForm();

  TIntegerEdit* FilterStrengthEdit = nullptr;
  TRadioGroup* FilterSizeRadioGroup = nullptr;
  TCheckBox* DoubleSizeCheckBox = nullptr;
  TButton* OKBtn = nullptr;
  TButton* PreviewButton = nullptr;
  TButton* CancelBtn = nullptr;

  TLinearBitmap* Bitmap = nullptr;
  TControl* PreviewWindow = nullptr;
  bool Modified = true;
  // Every preview filters a copy of the committed image; closing without OK restores it.
  std::unique_ptr<TImagePreview> Preview;

  void PreviewButtonClick(TComponent& Sender);
  void FilterModified(TComponent& Sender);
  void OKBtnClick(TComponent& Sender);
  void FormClose(TComponent& Sender, TCloseAction& Action);
};

// True when the dialog closed with OK; the image then holds the filtered pixels.
bool ShowAdaptiveSmoothFilter(TLinearBitmap& Bitmap, TControl* PreviewWindow);
