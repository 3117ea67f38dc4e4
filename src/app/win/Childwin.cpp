#include "win/Childwin.h"

#include <algorithm>

#include "BitmapLoaders.h"
#include "FileUtils.h"
#include "ResStringIds.h"
#include "ResStrings.h"
#include "ZoomView.h"
#include "win/Main.h"

int32_t SelectedPoint = 0;
int32_t ImageWindowCount = 0;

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
  HDC dc = GetDC(Handle());
  BitBlt(dc, 0, 0, ViewBuffer.Width(), ViewBuffer.Height(), ViewBuffer.Canvas(), 0, 0, SRCCOPY);
  ReleaseDC(Handle(), dc);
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
  RenderView();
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
  bool inside = MouseX >= 0 && MouseY >= 0 && MouseX < Image.Width() && MouseY < Image.Height();
  MainForm->SetStatusText(1, inside ? FormatRes(SMousePosition, MouseX, MouseY) : std::string());
  MainForm->SetStatusText(2, FormatRes(SImageSizeKind, Image.Width(), Image.Height(), KindText));
}

void TMDIChild::FormMouseDown(TComponent&, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  // The image position under the cursor now: keys may have scrolled or zoomed since the
  // last move.
  UpdateMouse(X, Y);
  uint8_t mode = MainForm ? MainForm->MouseMode : uint8_t{mmZoom};
  if (mode == mmSetPoints) {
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
  if (MainForm && MainForm->MouseMode == mmSetPoints && (Shift & ssRight)) {
    SetScrollPosition(SB_HORZ, DragStartX - X);
    SetScrollPosition(SB_VERT, DragStartY - Y);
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
  bool complete = false;
  try {
    Image.LoadFromFile(FileName);
    complete = true;
  } catch (const EUnsupportedFileFormat& e) {
    OnPaint = paint;
    MessageDlg(e.what(), TMsgDlgType::mtError, MsgButtons({mbOK}), 0);
    CloseAndRelease();
    return;
  } catch (const std::exception& e) {
    OnPaint = paint;
    MessageDlg(e.what(), TMsgDlgType::mtWarning, MsgButtons({mbOK}), 0);
  }
  OnPaint = paint;
  if (Image.PixelFormat() == pf16bit) Image.ChangePixelFormat(pf8bit);
  if (Image.PixelFormat() != pf8bit && Image.PixelFormat() != pf24bit) {
    CloseAndRelease();
    return;
  }
  // A part of a damaged file may be shown, but saving must not replace the intact file.
  HasFile = complete;
  ModifiedCount = 0;
  UpdateImageKind();
  RefreshImageInfo();
  FitWindow();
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

void TMDIChild::StoreUndo(const std::string& Description) {
  if (!MainForm || !MainForm->UndoList) return;
  TUndoList& list = *MainForm->UndoList;
  TUndoItem* step = list.NewStep(Description);
  try {
    StoreStep(step, Description, Image);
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
