#include "win/AutoWarp.h"

#include "Accommodate.h"

TAutoWarpForm* AutoWarpForm = nullptr;

TAutoWarpForm::TAutoWarpForm() {
  Bind("GroupBox1", GroupBox1);
  Bind("ResizeBox", ResizeBox);
  Bind("RotateBox", RotateBox);
  Bind("GroupBox2", GroupBox2);
  Bind("CropBox", CropBox);
  Bind("OKBtn", OKBtn);
  Bind("CancelBtn", CancelBtn);
  Bind("OKBtnClick", &TAutoWarpForm::OKBtnClick);
  AutoWarpForm = this;
}

TAutoWarpForm::~TAutoWarpForm() {
  if (AutoWarpForm == this) AutoWarpForm = nullptr;
}

void TAutoWarpForm::OKBtnClick(TComponent&) {
  if (!Animation || !ActiveImage || !OtherImage) return;
  const TAutoWarpOptions Options{ResizeBox->Checked(), RotateBox->Checked(), CropBox->Checked()};
  Screen().SetCursor(crHourGlass);
  try {
    ApplyAutoWarp(FitAutoWarp(*Animation, Options), Options, *Animation, *ActiveImage, *OtherImage);
  } catch (...) {
    Screen().SetCursor(crDefault);
    throw;
  }
  Screen().SetCursor(crDefault);
  ModalResult = mrOk;
}
