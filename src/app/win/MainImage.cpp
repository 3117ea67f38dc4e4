// The main window's Image menu: resize, mirror, rotate and the filters on the active image
// window, each under an undo step named by its item.
#include "BitmapFilters.h"
#include "ColorMapper.h"
#include "ResStringIds.h"
#include "ResStrings.h"
#include "win/AdaptiveFilterWin.h"
#include "win/Childwin.h"
#include "win/Main.h"

namespace {
// CustomButtonDlg's cancel number past the last button, so that Escape chooses "Cancel".
constexpr int32_t CancelLast = 10000;
}  // namespace

void TMainForm::BindImageCommands() {
  Bind("ResizeItem", ResizeItem);
  Bind("MirrorItem", MirrorItem);
  Bind("RotateItem", RotateItem);
  Bind("ColorCorrectionItem", ColorCorrectionItem);
  Bind("FiltersMenu", FiltersMenu);
  Bind("FilterInvertItem", FilterInvertItem);
  Bind("FilterRemoveNoiseItem", FilterRemoveNoiseItem);
  Bind("FilterSmoothItem", FilterSmoothItem);
  Bind("FilterSharpenItem", FilterSharpenItem);
  Bind("JPEGFilterItem", JPEGFilterItem);
  Bind("FilterDeInterlaceItem", FilterDeInterlaceItem);
  Bind("ImageResizeClick", &TMainForm::ImageResizeClick);
  Bind("ImageMirrorItemClick", &TMainForm::ImageMirrorItemClick);
  Bind("ImageRotateItemClick", &TMainForm::ImageRotateItemClick);
  Bind("FilterInvertItemClick", &TMainForm::FilterInvertItemClick);
  Bind("ColorCorrectionItemClick", &TMainForm::ColorCorrectionItemClick);
  Bind("FilterRemoveNoiseItemClick", &TMainForm::FilterRemoveNoiseItemClick);
  Bind("FilterSmoothItemClick", &TMainForm::FilterSmoothItemClick);
  Bind("FilterSharpenItemClick", &TMainForm::FilterSharpenItemClick);
  Bind("JPEGFilterItemClick", &TMainForm::JPEGFilterItemClick);
  Bind("FilterDeInterlacItemClick", &TMainForm::FilterDeInterlacItemClick);
}

void TMainForm::UpdateFilterMenus(const TMDIChild* Active) {
  const bool usable = Active && Active->ImageKind != 1;
  for (TMenuItem* item : {FiltersMenu, FilterInvertItem, FilterRemoveNoiseItem, FilterSmoothItem, FilterSharpenItem,
                          JPEGFilterItem, FilterDeInterlaceItem, ColorCorrectionItem})
    if (item) item->SetEnabled(usable);
}

TMDIChild* TMainForm::FilterTarget() {
  TMDIChild* child = ActiveImageWindow();
  return child && child->ImageKind != 1 ? child : nullptr;
}

void TMainForm::RunImageOperation(TMDIChild& Child, TMenuItem& Item,
                                  const std::function<void(TLinearBitmap&)>& Operation) {
  Child.StoreUndo(Item.Caption());
  Operation(Child.Image);
  ++Child.ModifiedCount;
  Child.Invalidate();
}

void TMainForm::ImageResizeClick(TComponent&) {
  if (TMDIChild* child = ActiveImageWindow()) child->ResizeImage(ResizeItem->Caption());
}

void TMainForm::ImageMirrorItemClick(TComponent&) {
  if (TMDIChild* child = ActiveImageWindow()) child->MirrorImage(MirrorItem->Caption());
}

void TMainForm::ImageRotateItemClick(TComponent&) {
  if (TMDIChild* child = ActiveImageWindow()) child->RotateImage(RotateItem->Caption());
}

void TMainForm::FilterInvertItemClick(TComponent&) {
  if (TMDIChild* child = FilterTarget()) RunImageOperation(*child, *FilterInvertItem, InvertImage);
}

void TMainForm::ColorCorrectionItemClick(TComponent&) {
  TMDIChild* child = FilterTarget();
  if (!child) return;
  uint8_t mode = 0;
  if (child->Image.PixelFormat() == pf24bit) {
    switch (CustomButtonDlg(LoadResString(SColorCorrectionMode), TMsgDlgType::mtConfirmation,
                            {LoadResString(SCorrectSaturation), LoadResString(SCorrectLuminance),
                             LoadResString(SCorrectRGBPlanes), LoadResString(SMsgDlgCancel)},
                            CancelLast)) {
      case 1: mode = 0; break;
      case 2: mode = 2; break;
      case 3: mode = 1; break;
      default: return;
    }
  }
  child->StoreUndo(LoadResString(SAutoColorCorrection));
  AutoColorCorrection(child->Image, TRect{0, 0, 0, 0}, mode);
  ++child->ModifiedCount;
  child->Invalidate();
}

void TMainForm::FilterRemoveNoiseItemClick(TComponent&) {
  TMDIChild* child = FilterTarget();
  if (!child) return;
  // The step and the modification stay whatever the dialog's outcome.
  child->StoreUndo(FilterRemoveNoiseItem->Caption());
  ++child->ModifiedCount;
  ShowAdaptiveSmoothFilter(child->Image, child);
  child->Invalidate();
}

void TMainForm::FilterSmoothItemClick(TComponent&) {
  if (TMDIChild* child = FilterTarget()) RunImageOperation(*child, *FilterSmoothItem, SmoothFilter);
}

void TMainForm::FilterSharpenItemClick(TComponent&) {
  if (TMDIChild* child = FilterTarget()) RunImageOperation(*child, *FilterSharpenItem, SharpenFilter);
}

void TMainForm::JPEGFilterItemClick(TComponent&) {
  if (TMDIChild* child = FilterTarget()) RunImageOperation(*child, *JPEGFilterItem, JPEGBlockFilter);
}

void TMainForm::FilterDeInterlacItemClick(TComponent&) {
  TMDIChild* child = FilterTarget();
  if (!child) return;
  const int32_t answer = CustomButtonDlg(LoadResString(SDeinterlaceQuestion), TMsgDlgType::mtConfirmation,
                                         {LoadResString(SDeinterlaceEven), LoadResString(SDeinterlaceOdd),
                                          LoadResString(SMsgDlgCancel)},
                                         CancelLast);
  if (answer != 1 && answer != 2) return;
  RunImageOperation(*child, *FilterDeInterlaceItem,
                    [answer](TLinearBitmap& b) { DeinterlaceFilter(b, answer == 1 ? 0 : 1); });
}
