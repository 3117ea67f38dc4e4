#include "LinarGraphicWin.h"

#include "Bitmap.h"
#include "Exceptions.h"
#include "GdiHandles.h"
#include "LinarBitmapWin.h"
#include "ResStrings.h"

void DrawGraphic(const TLinearGraphic& Graphic, TCanvas& Canvas, const RECT& Rect) {
  SetStretchBltMode(Canvas.Handle(), COLORONCOLOR);
  PaintToCanvas(Graphic.Image, Canvas, Rect, false);
}

TGlobalHandle SaveToClipboardFormat(const TLinearGraphic& Graphic, UINT& Format) {
  Format = CF_DIB;
  return SaveToDIBHandle(Graphic.Image);
}

void LoadFromClipboardFormat(TLinearGraphic& Graphic, UINT Format, HANDLE Data) {
  if (Format == CF_DIB) {
    Graphic.Image.Deallocate();
    LoadFromDIBHandle(Graphic.Image, static_cast<HGLOBAL>(Data));
    return;
  }
  if (Format != CF_BITMAP) throw Exception(LoadResString(SUnsupportedClipboardFormat));
  BITMAP info{};
  if (!Data || !GetObjectA(Data, sizeof info, &info)) RaiseBitmapDataError();
  const TBitmap copy(info.bmWidth, info.bmHeight, pf24bit);
  if (!copy.Empty()) {
    HDC source = CreateCompatibleDC(copy.Canvas());
    const HGDIOBJ old = SelectObject(source, Data);
    BitBlt(copy.Canvas(), 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
  }
  AssignFromBitmap(Graphic.Image, copy);
}
