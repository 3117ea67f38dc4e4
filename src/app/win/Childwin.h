// The image window: one image of the morph, its role (image 1 or 2), the zoomed view drawn
// through an off-screen buffer, scrolling, zooming, loading and saving, and the close
// question. The view arithmetic is portable (ZoomView.h).
#pragma once
#include <cstdint>
#include <string>

#include "Bitmap.h"
#include "CommonDialogs.h"
#include "LinarBitmap.h"
#include "win/PanelFrame.h"

// The selected marker pair, 0 for none.
extern int32_t SelectedPoint;
// Open image windows: one more at each creation, one less when one closes.
extern int32_t ImageWindowCount;

class TMDIChild : public TFormFrame {
public:
  TMDIChild();
  ~TMDIChild() override;

  TSaveDialog* SaveDialog = nullptr;

  std::string FileName;
  std::string KindText;
  int32_t Zoom = 1;
  int32_t ViewMaxX = 0, ViewMaxY = 0;
  int32_t MouseX = 0, MouseY = 0;
  int32_t DragStartX = 0, DragStartY = 0;
  TBitmap ViewBuffer;
  TLinearBitmap Image;
  int32_t ImageKind = 0;    // 0 grey, 1 other 8-bit palette image, 2 24-bit
  int32_t ImageNumber = 0;  // the role, 1 or 2; 0 until assigned
  bool HasFile = false;
  int32_t ModifiedCount = 0;

  void SetZoom(int32_t Z);
  // One step in (0) or out (1) about the pixel under the mouse.
  void ZoomAt(int32_t Direction);
  void FitWindow();
  void UpdateCaption();
  void UpdateImageKind();
  void RefreshImageInfo();
  void UpdateColorMenus();
  // After the image was swapped (undo, redo): kind, caption, colour menus, zoom extents.
  void ImageReplaced();
  void RenderView();
  // The view buffer onto the window.
  void ShowView();

  void LoadImageFile();
  void SaveImageAs();
  void SaveImage();
  void StoreUndo(const std::string& Description);
  void ConvertTo24Bit(const std::string& Description);

  void FormCreate(TComponent& Sender);
  void FormResize(TComponent& Sender);
  void FormPaint(TComponent& Sender);
  void FormActivate(TComponent& Sender);
  void FormKeyDown(TComponent& Sender, uint16_t& Key, TShiftState Shift);
  void FormMouseWheel(TComponent& Sender, TShiftState Shift, int32_t WheelDelta, POINT MousePos, bool& Handled);
  void FormMouseDown(TComponent& Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void FormMouseMove(TComponent& Sender, TShiftState Shift, int32_t X, int32_t Y);
  void FormCloseQuery(TComponent& Sender, bool& CanClose);
  void FormClose(TComponent& Sender, TCloseAction& Action);
  void FormDestroy(TComponent& Sender);

private:
  int32_t H() const { return HorzScrollBar().Position; }
  int32_t V() const { return VertScrollBar().Position; }
  void UpdateMouse(int32_t X, int32_t Y);
  // Closes the window and frees it once the queued messages are handled.
  void CloseAndRelease();
  bool counted_ = false;
};
