#include "GdiHandles.h"

#include "Exceptions.h"
#include "ResStrings.h"

TMemoryDC::TMemoryDC() : dc_(CreateCompatibleDC(nullptr)) {
  if (!dc_) throw Exception(LoadResString(SOutOfResources));
}

TMemoryDC::~TMemoryDC() {
  if (original_) SelectObject(dc_, original_);
  DeleteDC(dc_);
}

void TMemoryDC::SelectBitmap(HBITMAP Bitmap) {
  HGDIOBJ previous = SelectObject(dc_, Bitmap);
  if (!original_) original_ = previous;
}
