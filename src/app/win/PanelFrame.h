// Windows that paint their whole client area, and the bevelled paint panels.
#pragma once
#include "Bitmap.h"
#include "CommonControls.h"
#include "ExtControls.h"
#include "win/StyleFormWin.h"

// A TStyleForm that never erases its background (its paint handler covers everything).
class TFormFrame : public TStyleForm {
public:
  TFormFrame();
};

// A control with bevels whose interior only OnPaint paints.
class TPanelFrame : public TCustomControl {
public:
  TPanelFrame();
  TPanelBevels Bevels;  // both bevels none
  // The frame's thickness on one side.
  int32_t FrameWidth() const { return Bevels.FrameWidth(); }
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void Paint() override;
  // Draws the bevels and the border; returns the rectangle inside them.
  RECT PaintFrame();
};

// A TPanelFrame whose owner draws into Buffer (through BufferCanvas), copied inside the
// frame at every paint. The buffer follows the panel's size.
class TDoubleBufferedPanel : public TPanelFrame {
public:
  TDoubleBufferedPanel();
  TBitmap Buffer;
  // Buffer's canvas, made again at every resize.
  TCanvas BufferCanvas;
  // The frame's thickness on both sides together.
  int32_t FrameSize() const { return 2 * FrameWidth(); }

protected:
  void Paint() override;
  void Resize() override;
};

// Registers the panels for form descriptions (part of the program's start-up).
void RegisterPanelFrameClasses();
