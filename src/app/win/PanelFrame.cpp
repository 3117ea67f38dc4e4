#include "win/PanelFrame.h"

#include "FormReader.h"

TFormFrame::TFormFrame() { EraseBackground = false; }

TPanelFrame::TPanelFrame() {
  EraseBackground = false;
  SetBounds(0, 0, 185, 41);
}

RECT TPanelFrame::PaintFrame() {
  return DrawPanelFrame(Canvas, ClientRect(), BevelOuter, BevelInner, BevelWidth, BorderWidth, Color());
}

void TPanelFrame::Paint() {
  PaintFrame();
  TCustomControl::Paint();
}

void TPanelFrame::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (!BevelProperty(R, P, BevelOuter, BevelInner, BevelWidth, BorderWidth)) TCustomControl::SetProperty(R, P);
}

TDoubleBufferedPanel::TDoubleBufferedPanel() { Buffer.SetSize(1, 1); }

void TDoubleBufferedPanel::Resize() {
  int32_t f = FrameWidth();
  Buffer.SetSize(Width() - 2 * f, Height() - 2 * f);
  TPanelFrame::Resize();
}

void TDoubleBufferedPanel::Paint() {
  RECT inner = PaintFrame();
  TCustomControl::Paint();  // OnPaint draws into the buffer
  Buffer.CopyTo(Canvas.Handle(), inner.left, inner.top);
}

void RegisterPanelFrameClasses() {
  RegisterComponentClass<TPanelFrame>("TPanelFrame");
  RegisterComponentClass<TDoubleBufferedPanel>("TDoubleBufferedPanel");
}
