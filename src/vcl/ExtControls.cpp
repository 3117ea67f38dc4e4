#include "ExtControls.h"

#include <algorithm>

#include "FormReader.h"
#include "Forms.h"

int32_t TPanelBevels::FrameWidth() const {
  int32_t bevels = (BevelOuter != TBevelCut::bvNone) + (BevelInner != TBevelCut::bvNone);
  return bevels * BevelWidth + BorderWidth;
}

RECT TPanelBevels::Draw(TCanvas& Canvas, RECT R, TColor Color) const {
  auto bevel = [&](TBevelCut cut) {
    if (cut == TBevelCut::bvNone) return;
    bool raised = cut == TBevelCut::bvRaised;
    DrawBevel(Canvas, R, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, BevelWidth);
  };
  bevel(BevelOuter);
  if (BorderWidth > 0) {
    TBrushHandle brush(CreateSolidBrush(ColorToRGB(Color)));
    RECT inner = R;
    InflateRect(&inner, -BorderWidth, -BorderWidth);
    RECT parts[4] = {{R.left, R.top, R.right, inner.top},
                     {R.left, inner.bottom, R.right, R.bottom},
                     {R.left, inner.top, inner.left, inner.bottom},
                     {inner.right, inner.top, R.right, inner.bottom}};
    for (RECT& p : parts)
      if (p.right > p.left && p.bottom > p.top) ::FillRect(Canvas.Handle(), &p, brush.Get());
    R = inner;
  }
  bevel(BevelInner);
  return R;
}

bool TPanelBevels::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "BevelOuter") BevelOuter = R.Enum<TBevelCut>(P, {"bvNone", "bvLowered", "bvRaised"});
  else if (P.Name == "BevelInner") BevelInner = R.Enum<TBevelCut>(P, {"bvNone", "bvLowered", "bvRaised"});
  else if (P.Name == "BevelWidth") BevelWidth = std::max(R.Int(P), 1);
  else if (P.Name == "BorderWidth") BorderWidth = std::max(R.Int(P), 0);
  else return false;
  return true;
}

// Panels.

TPanel::TPanel() {
  Bevels.BevelOuter = TBevelCut::bvRaised;
  SetBounds(0, 0, 185, 41);
}

void TPanel::CreateParams(TCreateParams& P) {
  TCustomControl::CreateParams(P);
  P.Style |= WS_CLIPCHILDREN;
  P.ExStyle |= WS_EX_CONTROLPARENT;
}

void TPanel::Paint() {
  RECT r = Bevels.Draw(Canvas, ClientRect(), Color());
  std::string text = Caption();
  if (!text.empty()) {
    TSelectObject font(Canvas.Handle(), Font().Handle());
    SetBkMode(Canvas.Handle(), TRANSPARENT);
    SetTextColor(Canvas.Handle(), ColorToRGB(Font().Color()));
    DrawTextA(Canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  TCustomControl::Paint();
}

TBounds TPanel::AlignArea() {
  int32_t f = Bevels.FrameWidth();
  return {f, f, std::max(ClientWidth() - 2 * f, 0), std::max(ClientHeight() - 2 * f, 0)};
}

void TPanel::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (!Bevels.SetProperty(R, P)) TCustomControl::SetProperty(R, P);
}

TPaintBox::TPaintBox() { SetParentColor(true); }

// Timers.

TTimer::~TTimer() { Stop(); }

void TTimer::Stop() {
  if (id_) Application().RemoveTimer(id_);
  id_ = 0;
}

void TTimer::Update() {
  Stop();
  if (Loading() || !enabled_ || interval_ == 0 || !OnTimer) return;
  id_ = Application().AddTimer(interval_, [this] {
    // A handler may put another in its place: the running one must stay whole.
    if (TNotifyEvent handler = OnTimer) handler(*this);
  });
}

void TTimer::SetInterval(UINT Value) {
  interval_ = Value;
  Update();
}

void TTimer::SetEnabled(bool Value) {
  enabled_ = Value;
  Update();
}

void TTimer::SetOnTimer(TNotifyEvent Handler) {
  OnTimer = std::move(Handler);
  Update();
}

void TTimer::Loaded() { Update(); }

void TTimer::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Interval") interval_ = static_cast<UINT>(std::max(R.Int(P), 0));
  else if (P.Name == "Enabled") enabled_ = R.Bool(P);
  else if (P.Name == "OnTimer") OnTimer = R.Handler<TNotifyEvent>(P);
  else TComponent::SetProperty(R, P);
}

void RegisterExtControls() {
  RegisterComponentClass<TPanel>("TPanel");
  RegisterComponentClass<TPaintBox>("TPaintBox");
  RegisterComponentClass<TTimer>("TTimer");
}
