// Panels with bevels, paint boxes and timers.
#pragma once
#include <windows.h>

#include "Controls.h"

enum class TBevelCut : uint8_t { bvNone, bvLowered, bvRaised };

// The thickness of a panel's frame on one side: each bevel that is not none, BevelWidth
// wide, and the border between them.
int32_t PanelFrameWidth(TBevelCut Outer, TBevelCut Inner, int32_t BevelWidth, int32_t BorderWidth);
// Draws the outer bevel, the border in Color and the inner bevel inside R; returns the
// rectangle left inside them. Raised: highlight top-left, shadow bottom-right.
RECT DrawPanelFrame(TCanvas& Canvas, RECT R, TBevelCut Outer, TBevelCut Inner, int32_t BevelWidth,
                    int32_t BorderWidth, TColor Color);
// Reads BevelOuter, BevelInner, BevelWidth and BorderWidth; false for other properties.
bool BevelProperty(TFormReader& Reader, const TFormProperty& P, TBevelCut& Outer, TBevelCut& Inner,
                   int32_t& BevelWidth, int32_t& BorderWidth);

// A container with bevels and a centred caption.
class TPanel : public TCustomControl {
public:
  TPanel();
  TBevelCut BevelOuter = TBevelCut::bvRaised;
  TBevelCut BevelInner = TBevelCut::bvNone;
  int32_t BevelWidth = 1;
  int32_t BorderWidth = 0;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void Paint() override;
  TBounds AlignArea() override;
};

// A surface that its OnPaint draws on Canvas.
class TPaintBox : public TCustomControl {
public:
  TPaintBox();
};

class TTimer : public TComponent {
public:
  ~TTimer() override;
  UINT Interval() const { return interval_; }
  void SetInterval(UINT Value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  // Assign through SetOnTimer, or call Update after assigning OnTimer directly.
  TNotifyEvent OnTimer;
  void SetOnTimer(TNotifyEvent Handler);
  // Runs while enabled, with a non-zero interval and a handler.
  void Update();
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  void Loaded() override;

private:
  void Stop();
  UINT interval_ = 1000;
  bool enabled_ = true;
  UINT_PTR id_ = 0;
};
