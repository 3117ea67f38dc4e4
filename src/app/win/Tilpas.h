// The "Accommodate images" window: the active image window's image with the other image
// over it at half strength, to be shifted (move mode), scaled (the scale entry) and cropped
// (select mode); OK applies it to both images and the markers (Accommodate.h). One
// instance, TilpasForm, is made at start-up.
#pragma once
#include <cstdint>
#include <memory>

#include "AnimDef.h"
#include "Bitmap.h"
#include "CommonControls.h"
#include "ExtControls.h"
#include "LinarBitmap.h"
#include "StdControls.h"
#include "win/PanelFrame.h"

class TTilpasForm : public TFormFrame {
public:
  TTilpasForm();
  ~TTilpasForm() override;

  TPanel* Panel1 = nullptr;
  TSpeedButton* mmMoveBtn = nullptr;
  TSpeedButton* mmSqrSelectBtn = nullptr;
  TSpeedButton* mmZoomBtn = nullptr;
  TLabel* Label2 = nullptr;
  TButton* ResizeButton = nullptr;
  TEdit* ResizeEdit = nullptr;
  TLabel* Label1 = nullptr;
  TButton* OkBtn = nullptr;
  TButton* CancelBtn = nullptr;
  TScrollBar* HScrollBar = nullptr;
  TScrollBar* VScrollBar = nullptr;
  TPanel* Panel2 = nullptr;

  // Set by the caller before showing: the active window's image and role, the other
  // window's image and role; both 8-bit grey or both 24-bit. The images and the record
  // change only on OK.
  TLinearBitmap* BaseImage = nullptr;
  int32_t BaseNumber = 1;
  TLinearBitmap* MovedImage = nullptr;
  int32_t MovedNumber = 2;
  TAnimationDef* Animation = nullptr;

  TLinearBitmap* MovedOriginal = nullptr;
  std::unique_ptr<TLinearBitmap> Scaled;  // MovedImage when the scale is not 100 %
  int32_t OffsetX = 0, OffsetY = 0;
  double ScalePercent = 100;
  int32_t CropLeft = 0, CropTop = 0, CropRight = 0, CropBottom = 0;
  uint8_t MouseMode = 1;
  int32_t MouseX = 0, MouseY = 0;
  int32_t DragStartX = 0, DragStartY = 0;
  int32_t DragOriginX = 0, DragOriginY = 0;
  int32_t Zoom = 1, ViewMaxX = 0, ViewMaxY = 0;
  TBitmap ViewBuffer;
  int32_t BarSize = 17;

  void FormCreate(TComponent& Sender);
  void FormShow(TComponent& Sender);
  void FormClose(TComponent& Sender, TCloseAction& Action);
  void FormResize(TComponent& Sender);
  void FormPaint(TComponent& Sender);
  void FormKeyDown(TComponent& Sender, uint16_t& Key, TShiftState Shift);
  void FormMouseDown(TComponent& Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void FormMouseMove(TComponent& Sender, TShiftState Shift, int32_t X, int32_t Y);
  void FormMouseUp(TComponent& Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void ScrollBarChange(TComponent& Sender);
  void mmMoveBtnClick(TComponent& Sender);
  void mmSqrSelectBtnClick(TComponent& Sender);
  void mmZoomBtnClick(TComponent& Sender);
  void ResizeButtonClick(TComponent& Sender);
  void ResizeEditChange(TComponent& Sender);
  void ResizeEditKeyPress(TComponent& Sender, char& Key);
  void OkBtnClick(TComponent& Sender);
  void CancelBtnClick(TComponent& Sender);

  void SetZoom(int32_t Z);
  void ZoomAt(int32_t Direction);
  void FitWindow();
  void UpdateCaption();
  void RenderView();
  // Enter in the scale entry: a valid value becomes the scale (too large a result is
  // refused with a message); false when nothing was applied.
  bool ApplyScaleEntry();

private:
  int32_t StripHeight() { return Panel1->Height(); }
  int32_t H() const { return HScrollBar->Position(); }
  int32_t V() const { return VScrollBar->Position(); }
  void UpdateMouse(int32_t X, int32_t Y);
  POINT CornerPos(int32_t X, int32_t Y) const;
  void ShowCropSize();
  // Frees the scaled copy: MovedImage is the original again.
  void DropScaled();
  TLinearBitmap overlay_;
  bool overlayStale_ = true;
};

extern TTilpasForm* TilpasForm;
