#include "win/RotateWin.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "BitmapRotate.h"
#include "ColorMapper.h"
#include "CommonDialogs.h"
#include "win/ColorDialog.h"

double LastRotateAngle = 90;

namespace {

// The platform's general format with 3 significant digits, with the user's separator.
std::string GeneralText(double Value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3G", Value);
  std::string s = text;
  for (char& c : s)
    if (c == '.') c = UserDecimalSeparator();
  return s;
}

}  // namespace

TRotateDialog::TRotateDialog() {
  Bind("DirectionBox", DirectionBox);
  Bind("AngleBox", AngleBox);
  Bind("AngleEdit", AngleEdit);
  Bind("ColorPanel", ColorPanel);
  Bind("OkButton", OkButton);
  Bind("CancelButton", CancelButton);
  Bind("FormCreate", &TRotateDialog::FormCreate);
  Bind("AngleBoxClick", &TRotateDialog::AngleBoxClick);
  Bind("AngleEditChange", &TRotateDialog::AngleEditChange);
  Bind("ColorPanelClick", &TRotateDialog::ColorPanelClick);
}

void TRotateDialog::FormCreate(TComponent&) {
  const double angle = std::fabs(LastRotateAngle);
  DirectionBox->SetItemIndex(LastRotateAngle >= 0 ? 0 : 1);
  for (int32_t i = 0; i < 3; ++i)
    if (std::fabs(angle - (i + 1) * 90.0) <= 1e-5) {
      AngleBox->SetItemIndex(i);
      Angle = (i + 1) * 90.0;
      return;
    }
  AngleEdit->SetCaption(GeneralText(angle));
  AngleBox->SetItemIndex(3);
  AngleEditChange(*AngleEdit);
}

void TRotateDialog::AngleBoxClick(TComponent& Sender) {
  const int32_t index = AngleBox->ItemIndex();
  if (index == 3) {
    AngleEditChange(Sender);
    return;
  }
  if (index < 0) return;
  OkButton->SetEnabled(true);
  Angle = (index + 1) * 90.0;
}

void TRotateDialog::AngleEditChange(TComponent&) {
  Angle = double(AngleEdit->Value());
  OkButton->SetEnabled(AngleEdit->Valid());
  if (AngleBox->ItemIndex() != 3) AngleBox->SetItemIndex(3);
}

void TRotateDialog::ColorPanelClick(TComponent&) {
  TColor color = ColorPanel->Color();
  if (SelectColor(color, true)) ColorPanel->SetColor(color);
}

bool ExecuteRotateDialog(TRotateDialog& Dialog, TLinearBitmap& Bitmap) {
  Dialog.ColorPanel->SetColor(static_cast<TColor>(MostFrequentColor(Bitmap)));
  if (Dialog.ShowModal() != mrOk) return false;
  const double radians = Dialog.Angle * std::numbers::pi / 180;
  RotateBitmap(Bitmap, static_cast<uint32_t>(Dialog.ColorPanel->Color()),
               Dialog.DirectionBox->ItemIndex() == 1 ? -radians : radians);
  return true;
}

bool ShowRotateDialog(TLinearBitmap& Bitmap) {
  if (Bitmap.Size() == 0) return false;
  auto dialog = NewForm<TRotateDialog>();
  if (!ExecuteRotateDialog(*dialog, Bitmap)) return false;
  LastRotateAngle = dialog->DirectionBox->ItemIndex() == 1 ? -dialog->Angle : dialog->Angle;
  return true;
}
