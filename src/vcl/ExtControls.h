// Panels with bevels, paint boxes and timers.
#pragma once
#include <windows.h>

#include "Controls.h"

enum class TBevelCut : uint8_t { bvNone, bvLowered, bvRaised };

// A panel's frame: the outer bevel, a border in the panel's colour, the inner bevel.
struct TPanelBevels {
  TBevelCut BevelOuter = TBevelCut::bvNone;
  TBevelCut BevelInner = TBevelCut::bvNone;
  int32_t BevelWidth = 1;
  int32_t BorderWidth = 0;
  // The thickness on one side: each bevel that is not none, BevelWidth wide, and the border.
  int32_t FrameWidth() const;
  // Draws the frame inside R; returns the rectangle left inside it. Raised: highlight
  // top-left, shadow bottom-right; lowered the reverse.
  RECT Draw(TCanvas& Canvas, RECT R, TColor Color) const;
  // Reads BevelOuter, BevelInner, BevelWidth and BorderWidth; false for other properties.
  bool SetProperty(TFormReader& Reader, const TFormProperty& P);
};

// A container with bevels and a centred caption.
class TPanel : public TCustomControl {
public:
  TPanel();
  TPanelBevels Bevels;  // the outer one raised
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
