#include "win/Childwin.h"

#include <algorithm>

#include "BitmapConversion.h"
#include "BitmapLoaders.h"
#include "BitmapRotate.h"
#include "FileUtils.h"
#include "LinarBitmapWin.h"
#include "ResStringIds.h"
#include "ResStrings.h"
#include "ZoomView.h"
#include "win/Main.h"
#include "win/Resize.h"
#include "win/RotateWin.h"

int32_t SelectedPoint = 0;
int32_t ImageWindowCount = 0;

namespace {
// Marker colours by (pair index and 3): red, purple, blue, olive.
constexpr TColor MarkerColors[4] = {clRed, clPurple, clBlue, clOlive};
constexpr TColor MeshHatchColor = 0x7F8000;  // red 0, green 128, blue 127

bool UsableFormat(const TLinearBitmap& Image) {
  return Image.PixelFormat() == pf8bit || Image.PixelFormat() == pf24bit;
}
}  // namespace

TMDIChild::TMDIChild() {
  Bind("SaveDialog", SaveDialog);
  Bind("FormCreate", &TMDIChild::FormCreate);
  Bind("FormResize", &TMDIChild::FormResize);
  Bind("FormPaint", &TMDIChild::FormPaint);
  Bind("FormActivate", &TMDIChild::FormActivate);
  Bind("FormKeyDown", &TMDIChild::FormKeyDown);
  Bind("FormMouseWheel", &TMDIChild::FormMouseWheel);
  Bind("FormMouseDown", &TMDIChild::FormMouseDown);
  Bind("FormMouseMove", &TMDIChild::FormMouseMove);
  Bind("FormCloseQuery", &TMDIChild::FormCloseQuery);
  Bind("FormClose", &TMDIChild::FormClose);
  Bind("FormDestroy", &TMDIChild::FormDestroy);
}

TMDIChild::~TMDIChild() {
  // A window freed without closing (the application going down) still counts.
  if (counted_) --ImageWindowCount;
}

void TMDIChild::FormCreate(TComponent&) {
  ++ImageWindowCount;
  counted_ = true;
  ViewBuffer.SetSize(std::max(ClientWidth(), 1), std::max(ClientHeight(), 1));
  ImageNumber = 0;
  Zoom = 1;
}

void TMDIChild::FormResize(TComponent&) {
  ViewBuffer.SetSize(std::max(ClientWidth(), 1), std::max(ClientHeight(), 1));
}

void TMDIChild::FormActivate(TComponent&) { UpdateColorMenus(); }

void TMDIChild::FormDestroy(TComponent&) {
  OnPaint = nullptr;
  OnResize = nullptr;
  // The history belonged to this window; a new window may come at the same address.
  if (MainForm && MainForm->LastActiveChild == this) {
    MainForm->LastActiveChild = nullptr;
    if (MainForm->UndoList) MainForm->ClearUndo();
  }
}

void TMDIChild::SetZoom(int32_t Z) {
  Zoom = ClampZoom(Z);
  TViewExtent e = ViewExtent(Image.Width(), Image.Height(), Zoom);
  ViewMaxX = e.MaxX;
  ViewMaxY = e.MaxY;
  UpdateCaption();
  SetScrollRange(SB_HORZ, e.RangeX);
  SetScrollRange(SB_VERT, e.RangeY);
  Invalidate();
}

void TMDIChild::ZoomAt(int32_t Direction) {
  SetZoom(ZoomStep(Zoom, Direction == 1));
  SetScrollPosition(SB_HORZ, CenteredScroll(MouseX, ClientWidth(), Zoom));
  SetScrollPosition(SB_VERT, CenteredScroll(MouseY, ClientHeight(), Zoom));
}

void TMDIChild::FitWindow() {
  SetScrollRange(SB_HORZ, 0);
  SetScrollRange(SB_VERT, 0);
  int32_t frameW = Width() - ClientWidth() + 1, frameH = Height() - ClientHeight() + 1;
  int32_t maxW = MainForm ? MainForm->MaxChildWidth : 1, maxH = MainForm ? MainForm->MaxChildHeight : 1;
  SetZoom(FitZoom(Image.Width(), Image.Height(), frameW, frameH, maxW, maxH));
  int32_t w = ViewMaxX + frameW + 1, h = ViewMaxY + frameH + 1;
  if (Left() + w > maxW) w = std::max(maxW - Left(), 1);
  if (Top() + h > maxH) h = std::max(maxH - Top(), 1);
  SetBounds(Left(), Top(), w, h);
}

void TMDIChild::UpdateImageKind() {
  if (Image.PixelFormat() == pf24bit)
    ImageKind = 2;
  else if (Image.PixelFormat() == pf8bit)
    ImageKind = Image.IsGrayScale() ? 0 : 1;
}

void TMDIChild::UpdateColorMenus() {
  if (!MainForm) return;
  MainForm->GrayscaleItem->SetEnabled(ImageKind != 0);
  MainForm->Color24Item->SetEnabled(ImageKind != 2);
  MainForm->ColorMapperItem->SetEnabled(ImageKind != 1);  // a palette image's indices are no levels
  MainForm->UpdateFilterMenus(this);
}

void TMDIChild::RefreshImageInfo() {
  UpdateCaption();
  UpdateColorMenus();
}

void TMDIChild::ImageReplaced() {
  UpdateImageKind();
  RefreshImageInfo();
  SetZoom(Zoom);
}

void TMDIChild::UpdateCaption() {
  switch (ImageKind) {
    case 0: KindText = LoadResString(SKindGrayscale); break;
    case 1: KindText = LoadResString(SKind256Colors); break;
    case 2: KindText = LoadResString(SKind24Bit); break;
    default: KindText.clear();
  }
  SetCaption(ImageWindowCaption(ImageNumber, FileName, Zoom, KindText));
}

void TMDIChild::RenderView() {
  if (ClientHeight() < 1) return;
  RenderZoomedView(Image, Zoom, H(), V(), ViewBuffer.Width(), ViewBuffer.Height(), ViewBuffer.ScanLine(0),
                   ViewBuffer.RowStride());
}

void TMDIChild::ShowView() {
  const TWindowDC dc(Handle());
  BitBlt(dc.Get(), 0, 0, ViewBuffer.Width(), ViewBuffer.Height(), ViewBuffer.Canvas(), 0, 0, SRCCOPY);
}

void TMDIChild::PaintView(int32_t Except) {
  RenderView();
  if (MainForm && MainForm->MouseMode == mmTriangles) {
    DrawTriangles();
    Except = 0;
  } else {
    DrawPoints(Except);
  }
  bufferExcept_ = Except;
}

POINT TMDIChild::ScreenPos(int32_t X, int32_t Y) const {
  return {ImageToClient(X, H(), Zoom), ImageToClient(Y, V(), Zoom)};
}

POINT TMDIChild::MarkerPos(int32_t Index) const {
  const TPointPair& p = MainForm->Animation.Pair(Index);
  return ImageNumber == 1 ? ScreenPos(p.X1, p.Y1) : ScreenPos(p.X2, p.Y2);
}

void TMDIChild::DrawMarker(TCanvas& Canvas, int32_t X, int32_t Y, int32_t Index, bool Selected) {
  Canvas.Pen.SetWidth(2);
  Canvas.Pen.SetColor(MarkerColors[Index & 3]);
  if (Selected) {
    Canvas.Brush.SetStyle(TBrushStyle::bsSolid);
    Canvas.Brush.SetColor(clWhite);
    Canvas.Rectangle({X - 3, Y - 3, X + 4, Y + 4});
    return;
  }
  Canvas.MoveTo(X - 3, Y - 3);
  Canvas.LineTo(X + 3, Y + 3);
  Canvas.MoveTo(X - 3, Y + 3);
  Canvas.LineTo(X + 3, Y - 3);
  Canvas.Pen.SetWidth(1);
  Canvas.Pen.SetColor(clWhite);
  Canvas.MoveTo(X - 2, Y - 2);
  Canvas.LineTo(X + 3, Y + 3);
  Canvas.MoveTo(X - 2, Y + 2);
  Canvas.LineTo(X + 3, Y - 3);
}

void TMDIChild::DrawPoints(int32_t Except) {
  if (!MainForm || !HasRole() || ViewBuffer.Empty()) return;
  TCanvas canvas(ViewBuffer.Canvas());
  for (int32_t i = 1; i <= MainForm->Animation.PointCount; ++i) {
    if (i == Except) continue;
    const POINT at = MarkerPos(i);
    DrawMarker(canvas, at.x, at.y, i, i == SelectedPoint);
  }
}

void TMDIChild::DrawPointDirect(int32_t Index, bool Selected) {
  if (!MainForm || !HasRole()) return;
  if (Index < 1 || Index > MainForm->Animation.PointCount) return;
  const TWindowDC dc(Handle());
  TCanvas canvas(dc.Get());
  const POINT at = MarkerPos(Index);
  DrawMarker(canvas, at.x, at.y, Index, Selected);
}

void TMDIChild::DrawTriangles() {
  if (!MainForm || !HasRole() || ViewBuffer.Empty()) return;
  const TAnimationDef& anim = MainForm->Animation;
  TCanvas canvas(ViewBuffer.Canvas());
  canvas.Pen.SetWidth(1);
  canvas.Pen.SetColor(clBlue);
  canvas.Brush.SetColor(MeshHatchColor);
  canvas.Brush.SetStyle(TBrushStyle::bsDiagCross);
  for (int32_t t = 0; t < anim.TriangleCount; ++t) {
    const int32_t* k = anim.Triangles[t].Corner;
    // A mesh left over from more pairs would reach into the undefined part of the block.
    if (!std::all_of(k, k + 3, [&](int32_t i) { return i >= 1 && i <= anim.PointCount; })) continue;
    const POINT corners[3] = {MarkerPos(k[0]), MarkerPos(k[1]), MarkerPos(k[2])};
    canvas.Polygon(corners);
  }
}

void TMDIChild::FormPaint(TComponent&) {
  if (Zoom > 1) {
    int32_t h = H() - H() % Zoom, v = V() - V() % Zoom;
    if (h != H() || v != V()) {
      SetScrollPosition(SB_HORZ, h);
      SetScrollPosition(SB_VERT, v);
      if (GetUpdateRect(Handle(), nullptr, FALSE)) {
        Invalidate();
        return;
      }
    }
  }
  PaintView(0);
  BitBlt(Canvas.Handle(), 0, 0, ViewBuffer.Width(), ViewBuffer.Height(), ViewBuffer.Canvas(), 0, 0, SRCCOPY);
}

void TMDIChild::FormKeyDown(TComponent&, uint16_t& Key, TShiftState) {
  switch (Key) {
    case VK_ADD:
    case VK_OEM_PLUS: ZoomAt(0); break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS: ZoomAt(1); break;
    case VK_LEFT: SetScrollPosition(SB_HORZ, H() - HorzScrollBar().Increment); break;
    case VK_RIGHT: SetScrollPosition(SB_HORZ, H() + HorzScrollBar().Increment); break;
    case VK_UP: SetScrollPosition(SB_VERT, V() - VertScrollBar().Increment); break;
    case VK_DOWN: SetScrollPosition(SB_VERT, V() + VertScrollBar().Increment); break;
  }
}

void TMDIChild::FormMouseWheel(TComponent&, TShiftState, int32_t WheelDelta, POINT, bool& Handled) {
  SetScrollPosition(SB_VERT, V() - WheelDelta);
  Handled = true;
}

void TMDIChild::UpdateMouse(int32_t X, int32_t Y) {
  MouseX = ClientToImage(X, H(), Zoom);
  MouseY = ClientToImage(Y, V(), Zoom);
  if (!MainForm) return;
  MainForm->SetStatusText(1, MouseInImage() ? FormatRes(SMousePosition, MouseX, MouseY) : std::string());
  MainForm->SetStatusText(2, FormatRes(SImageSizeKind, Image.Width(), Image.Height(), KindText));
}

bool TMDIChild::MouseInImage() const {
  return MouseX >= 0 && MouseY >= 0 && MouseX < Image.Width() && MouseY < Image.Height();
}

void TMDIChild::ClickMarker() {
  if (!MainForm || !MouseInImage()) return;
  TAnimationDef& anim = MainForm->Animation;
  SelectedPoint = FindPoint(anim, ImageNumber, MouseX, MouseY, PickRadius(Zoom));
  if (SelectedPoint == 0) SelectedPoint = AddPoint(anim, MouseX, MouseY);
  if (SelectedPoint != 0) {
    // Every buffer holds the others; the selected one goes on top, where a drag moves it.
    MainForm->RepaintAllViews(SelectedPoint);
    MainForm->DrawPointInAllViews(SelectedPoint, true);
    return;
  }
  // No marker may stay drawn as selected.
  MainForm->RepaintAllViews(0);
  MessageDlg(FormatRes(SPointLimitExceeded, MaxPoints), TMsgDlgType::mtWarning, MsgButtons({mbOK}), 0);
}

void TMDIChild::DragMarker(bool AllMarkers) {
  // A selection left over from pairs since removed names no pair.
  if (!MainForm || SelectedPoint < 1 || SelectedPoint > MainForm->Animation.PointCount) return;
  if (Image.Width() < 1 || Image.Height() < 1) return;
  const int32_t x = std::clamp(MouseX, 0, Image.Width() - 1), y = std::clamp(MouseY, 0, Image.Height() - 1);
  if (AllMarkers) {
    MovePointsTo(MainForm->Animation, SelectedPoint, ImageNumber, x, y);
    PaintView(0);
    ShowView();
    return;
  }
  SetPoint(MainForm->Animation, SelectedPoint, ImageNumber, x, y);
  // The buffer restores what lay under the marker only when it was drawn without it.
  if (bufferExcept_ != SelectedPoint) PaintView(SelectedPoint);
  ShowView();
  DrawPointDirect(SelectedPoint, true);
}

void TMDIChild::FormMouseDown(TComponent&, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  // The image position under the cursor now: keys may have scrolled or zoomed since the
  // last move.
  UpdateMouse(X, Y);
  uint8_t mode = MainForm ? MainForm->MouseMode : uint8_t{mmZoom};
  if (mode == mmSetPoints) {
    if (Button == TMouseButton::mbLeft) ClickMarker();
    if (Button == TMouseButton::mbRight) {
      DragStartX = H() + X;
      DragStartY = V() + Y;
      SetFocus();
    }
    return;
  }
  switch (Button) {
    case TMouseButton::mbLeft: ZoomAt(0); break;
    case TMouseButton::mbRight: ZoomAt(1); break;
    case TMouseButton::mbMiddle:
      SetScrollPosition(SB_HORZ, CenteredScroll(MouseX, ClientWidth(), Zoom));
      SetScrollPosition(SB_VERT, CenteredScroll(MouseY, ClientHeight(), Zoom));
      break;
  }
}

void TMDIChild::FormMouseMove(TComponent&, TShiftState Shift, int32_t X, int32_t Y) {
  UpdateMouse(X, Y);
  if (!MainForm || MainForm->MouseMode != mmSetPoints) return;
  if (Shift & ssRight) {
    SetScrollPosition(SB_HORZ, DragStartX - X);
    SetScrollPosition(SB_VERT, DragStartY - Y);
  } else if (Shift & ssLeft) {
    DragMarker((Shift & ssShift) != 0);
  }
}

void TMDIChild::CloseAndRelease() {
  ModifiedCount = 0;  // nothing worth asking about
  Close();
}

void TMDIChild::LoadImageFile() {
  const TNotifyEvent paint = OnPaint;
  OnPaint = nullptr;
  HasFile = false;
  bool complete = false, outOfMemory = false;
  std::string problem;
  try {
    Image.LoadFromFile(FileName);
    complete = true;
  } catch (const EUnsupportedFileFormat& e) {
    OnPaint = paint;
    MessageDlg(e.what(), TMsgDlgType::mtError, MsgButtons({mbOK}), 0);
    CloseAndRelease();
    return;
  } catch (const EOutOfMemory& e) {
    problem = e.what();
    outOfMemory = true;
  } catch (const std::exception& e) {
    problem = e.what();
  }
  if (!outOfMemory && Image.PixelFormat() == pf16bit) {
    try {
      Image.ChangePixelFormat(pf8bit);
    } catch (const EOutOfMemory& e) {
      problem = e.what();
      outOfMemory = true;
    }
  }
  // An image that memory cannot hold in full is not kept in part: it would starve every
  // step after it. Without an image the window closes.
  if (outOfMemory) Image.Deallocate();
  OnPaint = paint;
  if (!problem.empty()) MessageDlg(problem, TMsgDlgType::mtWarning, MsgButtons({mbOK}), 0);
  // A part of a damaged file may be shown, but saving must not replace the intact file.
  TakeNewImage(complete, 0);
}

void TMDIChild::TakeNewImage(bool FromFile, int32_t Modified) {
  if (!UsableFormat(Image)) {
    CloseAndRelease();
    return;
  }
  HasFile = FromFile;
  ModifiedCount = Modified;
  UpdateImageKind();
  RefreshImageInfo();
  FitWindow();
}

void TMDIChild::PasteImage() {
  bool pasted = false;
  try {
    pasted = PasteFromClipboard(Image);
  } catch (...) {
    // A damaged clipboard image leaves no empty window behind its error.
    CloseAndRelease();
    throw;
  }
  if (!pasted) {
    CloseAndRelease();
    return;
  }
  TakeNewImage(false, 1);  // closing asks to save it
}

void TMDIChild::AcquireImage(HGLOBAL DIB, const std::string& GrayDescription) {
  const TGlobalHandle owned(DIB);
  try {
    LoadFromDIBHandle(Image, DIB);
  } catch (...) {
    CloseAndRelease();
    throw;
  }
  if (Image.Allocated() && Image.IsGrayScale() && Image.PixelFormat() != pf8bit) {
    StoreUndo(GrayDescription);
    ::ConvertToGrayscale(Image);
  }
  TakeNewImage(false, 1);  // closing asks to save it
}

void TMDIChild::SaveImageAs() {
  SaveDialog->InitialDir = MainForm ? MainForm->ImagePath : std::string();
  std::string filter = BitmapLoaders().GetSaveFilter();
  SaveDialog->Filter = filter;
  SaveDialog->FileName = RemoveFileExt(FileName);
  SaveDialog->FilterIndex = SaveFilterIndex(filter, ExtractImageExt(FileName));
  if (!SaveDialog->Execute()) return;
  FileName = SaveDialog->FileName;
  UpdateCaption();
  if (MainForm) MainForm->ImagePath = ExtractFilePath(FileName);
  HasFile = true;
  SaveImage();
}

void TMDIChild::SaveImage() {
  if (!HasFile) {
    SaveImageAs();
    return;
  }
  Image.SaveToFile(FileName);
  ModifiedCount = 0;
}

void TMDIChild::StoreUndo(const std::string& Description, bool WithMarkers) {
  if (!MainForm || !MainForm->UndoList) return;
  TUndoList& list = *MainForm->UndoList;
  TUndoItem* step = list.NewStep(Description);
  try {
    StoreStep(step, Description, Image);
    if (step && WithMarkers && HasRole()) step->StorePoints(MainForm->Animation, ImageNumber);
  } catch (...) {
    // No empty step is left behind to "undo" into.
    if (step) list.DiscardLast();
    MainForm->UpdateUndoCaptions();
    throw;
  }
  MainForm->UpdateUndoCaptions();
}

void TMDIChild::ConvertTo24Bit(const std::string& Description) {
  if (ImageKind == 0 || ImageKind == 1) {
    if (MainForm && MainForm->ActiveImageWindow() == this) StoreUndo(Description);
    Image.ChangePixelFormat(pf24bit);
    ImageKind = 2;
    ++ModifiedCount;
  }
  RefreshImageInfo();
  Invalidate();
}

void TMDIChild::ConvertToGrayscale(const std::string& Description) {
  StoreUndo(Description);
  ::ConvertToGrayscale(Image);
  ImageKind = 0;
  RefreshImageInfo();
  Invalidate();
  ++ModifiedCount;
}

void TMDIChild::MirrorImage(const std::string& Description) {
  StoreUndo(Description);
  MirrorHorizontal(Image);
  Invalidate();
  ++ModifiedCount;
}

void TMDIChild::DropUndo() {
  if (!MainForm || !MainForm->UndoList) return;
  MainForm->UndoList->DiscardLast();
  MainForm->UpdateUndoCaptions();
}

void TMDIChild::RotateImage(const std::string& Description) {
  StoreUndo(Description);
  if (!ShowRotateDialog(Image)) {
    DropUndo();
    return;
  }
  SetZoom(Zoom);
  ++ModifiedCount;
}

void TMDIChild::ResizeImage(const std::string& Description) {
  StoreUndo(Description, true);
  double scaleX = 1, scaleY = 1;
  if (!ShowResizeDialog(Image, scaleX, scaleY) || (scaleX == 1 && scaleY == 1)) {
    DropUndo();
    return;
  }
  if (MainForm) {
    if (HasRole()) ScalePoints(MainForm->Animation, ImageNumber, scaleX, scaleY);
    // The mesh drawn so far no longer fits: out of the triangle view, every view redrawn.
    if (MainForm->MouseMode == mmTriangles) MainForm->mmZoomBtnClick(*MainForm);
  }
  FitWindow();
  ++ModifiedCount;
}

void TMDIChild::FormCloseQuery(TComponent&, bool& CanClose) {
  if (ModifiedCount == 0) return;
  switch (MessageDlg(FormatRes(SNotSavedSaveNow, FileName), TMsgDlgType::mtConfirmation,
                     MsgButtons({mbYes, mbNo, mbCancel}), 0)) {
    case mrYes:
      try {
        SaveImage();
      } catch (...) {
        // A failed save refuses the close; the error is still shown.
        CanClose = false;
        Application().HandleException(*this);
        return;
      }
      CanClose = ModifiedCount == 0;
      break;
    case mrNo: break;
    default: CanClose = false;
  }
}

void TMDIChild::FormClose(TComponent&, TCloseAction& Action) {
  if (counted_) --ImageWindowCount;
  counted_ = false;
  OnPaint = nullptr;
  OnResize = nullptr;
  Action = TCloseAction::caFree;
}
