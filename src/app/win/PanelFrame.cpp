#include "win/PanelFrame.h"

#include <algorithm>

#include "FormReader.h"

TFormFrame::TFormFrame() { EraseBackground = false; }

TPanelFrame::TPanelFrame() {
  EraseBackground = false;
  SetBounds(0, 0, 185, 41);
}

RECT TPanelFrame::PaintFrame() {
  return Bevels.Draw(Canvas, ClientRect(), Color());
}

void TPanelFrame::Paint() {
  PaintFrame();
  TCustomControl::Paint();
}

void TPanelFrame::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (!Bevels.SetProperty(R, P)) TCustomControl::SetProperty(R, P);
}

TDoubleBufferedPanel::TDoubleBufferedPanel() : Buffer(1, 1, pf24bit), BufferCanvas(Buffer.Canvas()) {}

void TDoubleBufferedPanel::Resize() {
  int32_t f = FrameWidth();
  Buffer.SetSize(std::max(Width() - 2 * f, 1), std::max(Height() - 2 * f, 1));
  BufferCanvas.SetHandle(Buffer.Canvas());
  TPanelFrame::Resize();
}

void TDoubleBufferedPanel::Paint() {
  RECT inner = PaintFrame();
  TCustomControl::Paint();  // OnPaint draws into the buffer
  BitBlt(Canvas.Handle(), inner.left, inner.top, Buffer.Width(), Buffer.Height(), Buffer.Canvas(), 0, 0, SRCCOPY);
}

void RegisterPanelFrameClasses() {
  RegisterComponentClass<TPanelFrame>("TPanelFrame");
  RegisterComponentClass<TDoubleBufferedPanel>("TDoubleBufferedPanel");
}
