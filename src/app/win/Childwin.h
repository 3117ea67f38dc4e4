// The image window: one image of the morph, its role (image 1 or 2), the zoomed view drawn
// through an off-screen buffer, scrolling, zooming, loading and saving, and the close
// question. The view arithmetic is portable (ZoomView.h).
#pragma once
#include <cstdint>
#include <string>

#include "Bitmap.h"
#include "CommonDialogs.h"
#include "Graphics.h"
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
  // RenderView, then the mesh in the triangle view, else every marker but pair Except.
  void PaintView(int32_t Except);

  // One marker at client position (X, Y) in the colour of pair Index.
  static void DrawMarker(TCanvas& Canvas, int32_t X, int32_t Y, int32_t Index, bool Selected);
  // Every marker of this window's role but pair Except (0: none) into the view buffer.
  void DrawPoints(int32_t Except);
  // One pair's marker straight onto the window.
  void DrawPointDirect(int32_t Index, bool Selected);
  void DrawTriangles();

  void LoadImageFile();
  // The clipboard's image; a modified image without a file.
  void PasteImage();
  // A scanned packed DIB, whose block this window owns and frees in every case; a grey
  // image becomes 8-bit grey (an undo step described by GrayDescription). An image that
  // cannot be read closes the window.
  void AcquireImage(HGLOBAL DIB, const std::string& GrayDescription);
  void SaveImageAs();
  void SaveImage();
  // WithMarkers: the step also holds this role's markers, for a command that moves them.
  void StoreUndo(const std::string& Description, bool WithMarkers = false);
  // The image commands; Description is the caption of the menu item that started them.
  // 24 bits records its undo step only in the active window, whose history it is.
  void ConvertTo24Bit(const std::string& Description);
  void ConvertToGrayscale(const std::string& Description);
  // Left-right; the markers stay where they are.
  void MirrorImage(const std::string& Description);
  // Through the rotate dialog; the markers are not rotated.
  void RotateImage(const std::string& Description);
  // Through the resize window; this role's markers are scaled with the image.
  void ResizeImage(const std::string& Description);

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
  bool MouseInImage() const;
  bool HasRole() const { return ImageNumber == 1 || ImageNumber == 2; }
  // Where image position (X, Y) is drawn in the client area.
  POINT ScreenPos(int32_t X, int32_t Y) const;
  // This window's marker of pair Index at its screen position.
  POINT MarkerPos(int32_t Index) const;
  void ClickMarker();
  void DragMarker(bool AllMarkers);
  // Closes the window and frees it once the queued messages are handled.
  void CloseAndRelease();
  // Removes the undo step of a cancelled command.
  void DropUndo();
  // After a load or paste: an image neither 8-bit nor 24-bit closes the window; otherwise
  // the file flag, the modification count, kind, status and size follow the new image.
  void TakeNewImage(bool FromFile, int32_t Modified);
  bool counted_ = false;
  // The pair whose marker the view buffer lacks (0: it holds them all), so that a drag
  // knows whether the buffer can restore the background under the dragged marker.
  int32_t bufferExcept_ = 0;
};
