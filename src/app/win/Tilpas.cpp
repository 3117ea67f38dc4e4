#include "win/Tilpas.h"

#include <algorithm>
#include <cstdlib>

#include "Accommodate.h"
#include "BitmapResize.h"
#include "ResStrings.h"
#include "Handles.h"
#include "ZoomView.h"
#include "win/Cursors.h"
#include "win/StyleFormWin.h"

TTilpasForm* TilpasForm = nullptr;

namespace {
constexpr TColor Cyan = 0xFFFF00;  // red 0, green 255, blue 255
}

TTilpasForm::TTilpasForm() {
  Bind("Panel1", Panel1);
  Bind("mmMoveBtn", mmMoveBtn);
  Bind("mmSqrSelectBtn", mmSqrSelectBtn);
  Bind("mmZoomBtn", mmZoomBtn);
  Bind("Label2", Label2);
  Bind("ResizeButton", ResizeButton);
  Bind("ResizeEdit", ResizeEdit);
  Bind("Label1", Label1);
  Bind("OkBtn", OkBtn);
  Bind("CancelBtn", CancelBtn);
  Bind("HScrollBar", HScrollBar);
  Bind("VScrollBar", VScrollBar);
  Bind("Panel2", Panel2);
  Bind("FormCreate", &TTilpasForm::FormCreate);
  Bind("FormShow", &TTilpasForm::FormShow);
  Bind("FormClose", &TTilpasForm::FormClose);
  Bind("FormResize", &TTilpasForm::FormResize);
  Bind("FormPaint", &TTilpasForm::FormPaint);
  Bind("FormKeyDown", &TTilpasForm::FormKeyDown);
  Bind("FormMouseDown", &TTilpasForm::FormMouseDown);
  Bind("FormMouseMove", &TTilpasForm::FormMouseMove);
  Bind("FormMouseUp", &TTilpasForm::FormMouseUp);
  Bind("ScrollBarChange", &TTilpasForm::ScrollBarChange);
  Bind("mmMoveBtnClick", &TTilpasForm::mmMoveBtnClick);
  Bind("mmSqrSelectBtnClick", &TTilpasForm::mmSqrSelectBtnClick);
  Bind("mmZoomBtnClick", &TTilpasForm::mmZoomBtnClick);
  Bind("ResizeButtonClick", &TTilpasForm::ResizeButtonClick);
  Bind("ResizeEditChange", &TTilpasForm::ResizeEditChange);
  Bind("ResizeEditKeyPress", &TTilpasForm::ResizeEditKeyPress);
  Bind("OkBtnClick", &TTilpasForm::OkBtnClick);
  Bind("CancelBtnClick", &TTilpasForm::CancelBtnClick);
  TilpasForm = this;
}

TTilpasForm::~TTilpasForm() {
  if (TilpasForm == this) TilpasForm = nullptr;
}

void TTilpasForm::FormCreate(TComponent&) {
  BarSize = HScrollBar->Height();
  VScrollBar->SetBounds(VScrollBar->Left(), VScrollBar->Top(), BarSize, VScrollBar->Height());
  Panel2->SetBounds(Panel2->Left(), Panel2->Top(), BarSize, BarSize);
}

void TTilpasForm::FormShow(TComponent&) {
  // The window covers the main window exactly.
  if (TForm* main = Application().MainForm()) SetBounds(main->Left(), main->Top(), main->Width(), main->Height());
  ViewBuffer.SetPixelFormat(pf24bit);
  ViewBuffer.SetSize(1, 1);
  mmZoomBtnClick(*mmZoomBtn);
  mmZoomBtn->SetDown(true);
  OffsetX = OffsetY = 0;
  DropScaled();
  MovedOriginal = MovedImage;
  ScalePercent = 100;
  CropLeft = CropTop = 0;
  CropRight = BaseImage ? BaseImage->Width() - 1 : 0;
  CropBottom = BaseImage ? BaseImage->Height() - 1 : 0;
  ShowCropSize();
  ResizeEdit->Hide();
  ResizeButton->SetCaption("100%");
  OkBtn->SetEnabled(true);
  overlayStale_ = true;
  FitWindow();
}

void TTilpasForm::FormClose(TComponent&, TCloseAction&) {
  // Cancel, Escape, Alt+F4 and the system menu all end here: no copy outlives the window.
  DropScaled();
  overlay_.Deallocate();
  ViewBuffer.SetSize(1, 1);
}

void TTilpasForm::DropScaled() {
  if (Scaled && MovedImage == Scaled.get()) MovedImage = MovedOriginal;
  Scaled.reset();
  overlayStale_ = true;
}

void TTilpasForm::FormResize(TComponent&) {
  const int32_t cw = ClientWidth(), ch = ClientHeight(), strip = StripHeight();
  VScrollBar->SetBounds(cw - BarSize, strip, BarSize, std::max(0, ch - strip - BarSize - 1));
  HScrollBar->SetBounds(0, ch - BarSize, std::max(0, cw - BarSize), BarSize);
  Panel2->SetBounds(cw - BarSize, ch - BarSize, BarSize, BarSize);
  SetZoom(Zoom);
}

void TTilpasForm::UpdateCaption() {
  // Only the number is formatted: a "%" in the translated title stays as it is.
  SetCaption(LoadResString(SAccommodateCaption) + (Zoom >= 1 ? Format(" [%d:1]", Zoom) : Format(" [1:%d]", -Zoom)));
}

void TTilpasForm::SetZoom(int32_t Z) {
  Zoom = ClampZoom(Z);
  const TViewExtent e = ViewExtent(BaseImage ? BaseImage->Width() : 1, BaseImage ? BaseImage->Height() : 1, Zoom);
  ViewMaxX = e.MaxX;
  ViewMaxY = e.MaxY;
  UpdateCaption();
  int32_t w = std::max(1, ClientWidth()), h = std::max(1, ClientHeight() - StripHeight());
  const bool bars = w <= ViewMaxX || h <= ViewMaxY;
  for (TControl* c : {static_cast<TControl*>(HScrollBar), static_cast<TControl*>(VScrollBar), static_cast<TControl*>(Panel2)})
    c->SetVisible(bars);
  if (bars) {
    w = std::max(1, w - BarSize - 1);
    h = std::max(1, h - BarSize);
    const int32_t z = std::abs(Zoom);
    const int32_t mx = std::max(0, ViewMaxX - w), my = std::max(0, ViewMaxY - h);
    HScrollBar->SetMax(mx + mx % z);
    VScrollBar->SetMax(my + my % z);
  } else {
    HScrollBar->SetMax(0);
    VScrollBar->SetMax(0);
  }
  ViewBuffer.SetSize(w, h);
  Invalidate();
}

void TTilpasForm::ZoomAt(int32_t Direction) {
  SetZoom(ZoomStep(Zoom, Direction == 1));
  if (!HScrollBar->Visible()) return;
  const int32_t z = std::abs(Zoom);
  if (Zoom >= 1) {
    HScrollBar->SetPosition(MouseX * Zoom - ClientWidth() / 2);
    VScrollBar->SetPosition(MouseY * Zoom - ViewBuffer.Height() / 2);
  } else {
    HScrollBar->SetPosition(MouseX / z - ClientWidth() / 2);
    VScrollBar->SetPosition(MouseY / z - ViewBuffer.Height() / 2);
  }
}

void TTilpasForm::FitWindow() {
  if (!BaseImage) return;
  const int32_t cw = std::max(1, ClientWidth()), ch = std::max(1, ClientHeight() - StripHeight());
  if (cw > BaseImage->Width() && ch > BaseImage->Height())
    SetZoom(1);
  else
    SetZoom(-(std::max(BaseImage->Width() / cw, BaseImage->Height() / ch) + 1));
}

void TTilpasForm::RenderView() {
  if (!BaseImage) return;
  if (overlayStale_) {
    MakeOverlay(*BaseImage, *MovedImage, OffsetX, OffsetY, overlay_);
    overlayStale_ = false;
  }
  RenderZoomedView(overlay_, Zoom, H(), V(), ViewBuffer.Width(), ViewBuffer.Height(), ViewBuffer.ScanLine(0),
                   ViewBuffer.RowStride());
}

POINT TTilpasForm::CornerPos(int32_t X, int32_t Y) const {
  if (Zoom >= 1) return {X * Zoom - H() + Zoom / 2, Y * Zoom - V() + Zoom / 2 + Panel1->Height()};
  const int32_t z = -Zoom;
  return {X / z - H(), Y / z - V() + Panel1->Height()};
}

void TTilpasForm::FormPaint(TComponent&) {
  if (!BaseImage || !MovedImage) return;
  if (Zoom > 1) {
    HScrollBar->SetPosition(H() - H() % Zoom);
    VScrollBar->SetPosition(V() - V() % Zoom);
  }
  RenderView();
  BitBlt(Canvas.Handle(), 0, StripHeight(), ViewBuffer.Width(), ViewBuffer.Height(), ViewBuffer.Canvas(), 0, 0, SRCCOPY);
  const POINT a = CornerPos(CropLeft, CropTop), b = CornerPos(CropRight, CropBottom);
  Canvas.Brush.SetColor(Cyan);
  Canvas.Brush.SetStyle(TBrushStyle::bsSolid);
  Canvas.FrameRect({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1});
}

void TTilpasForm::ScrollBarChange(TComponent&) { Invalidate(); }

void TTilpasForm::mmMoveBtnClick(TComponent&) {
  MouseMode = 4;
  Cursor = crMove;
}

void TTilpasForm::mmSqrSelectBtnClick(TComponent&) {
  MouseMode = 3;
  Cursor = crBoxSelect;
}

void TTilpasForm::mmZoomBtnClick(TComponent&) {
  MouseMode = 1;
  Cursor = crZoom;
}

void TTilpasForm::UpdateMouse(int32_t X, int32_t Y) {
  MouseX = ClientToImage(X, H(), Zoom);
  MouseY = ClientToImage(Y - StripHeight(), V(), Zoom);
}

void TTilpasForm::ShowCropSize() {
  Label1->SetCaption(FormatRes(SCropSize, std::abs(CropRight - CropLeft) + 1, std::abs(CropBottom - CropTop) + 1));
}

void TTilpasForm::FormMouseDown(TComponent&, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  if (!BaseImage || Y < StripHeight()) return;
  UpdateMouse(X, Y);
  if (MouseMode == 1) {
    ZoomAt(Button == TMouseButton::mbLeft ? 0 : 1);
    return;
  }
  if (Button != TMouseButton::mbLeft) return;
  if (MouseMode == 4) {
    DragStartX = MouseX;
    DragStartY = MouseY;
    DragOriginX = OffsetX;
    DragOriginY = OffsetY;
  } else if (MouseMode == 3) {
    CropLeft = CropRight = std::clamp(MouseX, 0, BaseImage->Width() - 1);
    CropTop = CropBottom = std::clamp(MouseY, 0, BaseImage->Height() - 1);
    DragOriginX = X;
    DragOriginY = Y;
  }
}

void TTilpasForm::FormMouseMove(TComponent&, TShiftState Shift, int32_t X, int32_t Y) {
  if (!BaseImage || !MovedImage) return;
  UpdateMouse(X, Y);
  const int32_t cw = std::abs(CropRight - CropLeft) + 1, ch = std::abs(CropBottom - CropTop) + 1;
  if ((Shift & ssLeft) && MouseMode == 4) {
    OffsetX = ClampShift(DragOriginX + DragStartX - MouseX, BaseImage->Width(), MovedImage->Width());
    OffsetY = ClampShift(DragOriginY + DragStartY - MouseY, BaseImage->Height(), MovedImage->Height());
    overlayStale_ = true;
    Invalidate();
    Label1->SetCaption(FormatRes(SShiftText, -OffsetX, -OffsetY));
  } else if ((Shift & ssLeft) && MouseMode == 3) {
    // The rubber band goes straight onto the window, over the view without any earlier band.
    const int32_t strip = StripHeight();
    const TWindowDC dc(Handle());
    TCanvas band(dc.Get());
    BitBlt(dc.Get(), 0, strip, ViewBuffer.Width(), ViewBuffer.Height(), ViewBuffer.Canvas(), 0, 0, SRCCOPY);
    const int32_t x = std::clamp(X, 0, ViewBuffer.Width() - 1), y = std::clamp(Y, strip, strip + ViewBuffer.Height() - 1);
    band.Brush.SetColor(Cyan);
    band.Brush.SetStyle(TBrushStyle::bsSolid);
    band.FrameRect({std::min(DragOriginX, x), std::min(DragOriginY, y), std::max(DragOriginX, x) + 1,
                    std::max(DragOriginY, y) + 1});
    CropRight = std::clamp(MouseX, 0, BaseImage->Width() - 1);
    CropBottom = std::clamp(MouseY, 0, BaseImage->Height() - 1);
    Label1->SetCaption(FormatRes(SCropDrag, CropLeft, CropTop, CropRight, CropBottom, std::abs(CropRight - CropLeft) + 1,
                                 std::abs(CropBottom - CropTop) + 1));
  } else if (MouseX >= 0 && MouseY >= 0 && MouseX < BaseImage->Width() && MouseY < BaseImage->Height()) {
    Label1->SetCaption(FormatRes(SCropSizeAt, cw, ch, MouseX, MouseY));
  } else {
    ShowCropSize();
  }
}

void TTilpasForm::FormMouseUp(TComponent&, TMouseButton Button, TShiftState, int32_t, int32_t) {
  if (!BaseImage || MouseMode != 3) return;
  if (Button == TMouseButton::mbRight || (CropLeft == CropRight && CropTop == CropBottom)) {
    CropLeft = CropTop = 0;
    CropRight = BaseImage->Width() - 1;
    CropBottom = BaseImage->Height() - 1;
  }
  if (CropLeft > CropRight) std::swap(CropLeft, CropRight);
  if (CropTop > CropBottom) std::swap(CropTop, CropBottom);
  Invalidate();
}

void TTilpasForm::ResizeButtonClick(TComponent&) {
  if (ResizeEdit->Visible()) {
    ApplyScaleEntry();
    return;
  }
  ResizeEdit->SetText(Format("%0.1f", ScalePercent));
  ResizeEdit->Show();
  ResizeEdit->SetFocus();
}

void TTilpasForm::ResizeEditChange(TComponent&) {
  if (!MovedOriginal) return;
  const bool valid = CheckScaleEntry(ResizeEdit->Text(), MovedOriginal->Width(), MovedOriginal->Height(),
                                     MovedOriginal->PixelSize())
                         .Result != TScaleEntry::Invalid;
  ResizeEdit->Font().SetColor(valid ? TColor(0) : TColor(0x0000FF));
  ResizeEdit->Invalidate();
  OkBtn->SetEnabled(valid);
}

bool TTilpasForm::ApplyScaleEntry() {
  if (!MovedOriginal) return false;
  const TScaleCheck c =
      CheckScaleEntry(ResizeEdit->Text(), MovedOriginal->Width(), MovedOriginal->Height(), MovedOriginal->PixelSize());
  if (c.Result == TScaleEntry::Invalid) return false;
  if (c.Result == TScaleEntry::TooLarge) {
    ShowMessage(FormatRes(SScaleTooLarge, c.Width, c.Height));
    return false;
  }
  // The new copy is made before the old one goes: a failure leaves the view as it was.
  std::unique_ptr<TLinearBitmap> copy;
  if (c.Percent != 100) {
    copy = std::make_unique<TLinearBitmap>();
    ResizeBitmapTo(*MovedOriginal, *copy, c.Width, c.Height);
  }
  DropScaled();
  Scaled = std::move(copy);
  MovedImage = Scaled ? Scaled.get() : MovedOriginal;
  ScalePercent = c.Percent;
  ResizeEdit->Hide();
  OkBtn->SetEnabled(true);
  overlayStale_ = true;
  Invalidate();
  ResizeButton->SetCaption(FormatRes(SScaleCaption, ScalePercent));
  return true;
}

void TTilpasForm::ResizeEditKeyPress(TComponent&, char& Key) {
  if (Key == '\r') {
    ApplyScaleEntry();
    Key = 0;
  } else if (Key == 27) {
    // The scale stays as it was, and with it a valid OK.
    ResizeEdit->Hide();
    OkBtn->SetEnabled(true);
    Key = 0;
  }
}

void TTilpasForm::FormKeyDown(TComponent&, uint16_t& Key, TShiftState) {
  if (ResizeEdit->Visible()) {
    // The entry's own keys.
    char k = Key == VK_RETURN ? '\r' : Key == VK_ESCAPE ? char(27) : 0;
    if (k) {
      ResizeEditKeyPress(*ResizeEdit, k);
      Key = 0;
    }
    return;
  }
  switch (Key) {
    case VK_LEFT: HScrollBar->SetPosition(H() - HScrollBar->SmallChange); break;
    case VK_RIGHT: HScrollBar->SetPosition(H() + HScrollBar->SmallChange); break;
    case VK_UP: VScrollBar->SetPosition(V() - VScrollBar->SmallChange); break;
    case VK_DOWN: VScrollBar->SetPosition(V() + VScrollBar->SmallChange); break;
    case VK_PRIOR: VScrollBar->SetPosition(V() - VScrollBar->LargeChange); break;
    case VK_NEXT: VScrollBar->SetPosition(V() + VScrollBar->LargeChange); break;
    case VK_RETURN: OkBtnClick(*OkBtn); break;
    case VK_ESCAPE: CancelBtnClick(*CancelBtn); break;
    case VK_F5:
    case VK_F6:
      SetWindowState(WindowState() == TWindowState::wsMaximized ? TWindowState::wsNormal : TWindowState::wsMaximized);
      break;
    default: return;
  }
  Key = 0;
}

void TTilpasForm::OkBtnClick(TComponent&) {
  if (!BaseImage || !MovedImage || !MovedOriginal || !Animation) return;
  if (ResizeEdit->Visible() && !ApplyScaleEntry()) return;
  const TAccommodatePlan plan = PlanAccommodate(CropLeft, CropTop, CropRight, CropBottom, OffsetX, OffsetY, ScalePercent);
  // Everything is made aside first; the other window's image is replaced last, so no
  // failure leaves a window without its image.
  ApplyAccommodate(plan, *Animation, *BaseImage, BaseNumber, *MovedImage, MovedNumber);
  if (Scaled) {
    MovedOriginal->TakeOver(*Scaled);
    MovedImage = MovedOriginal;
    Scaled.reset();
  }
  OffsetX = OffsetY = 0;
  CropLeft = CropTop = 0;
  CropRight = plan.Width - 1;
  CropBottom = plan.Height - 1;
  overlayStale_ = true;
  SetZoom(Zoom);
  ModalResult = mrOk;
}

void TTilpasForm::CancelBtnClick(TComponent&) { ModalResult = mrCancel; }
