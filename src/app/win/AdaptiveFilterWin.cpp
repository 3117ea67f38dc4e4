#include "win/AdaptiveFilterWin.h"

#include "AdaptiveFilters.h"
#include "Exceptions.h"

namespace {
// The hourglass while it lives, the previous cursor back on every path.
class THourglass {
public:
  THourglass() : saved_(Screen().Cursor()) { Screen().SetCursor(crHourGlass); }
  ~THourglass() { Screen().SetCursor(saved_); }
  THourglass(const THourglass&) = delete;
  THourglass& operator=(const THourglass&) = delete;

private:
  int32_t saved_;
};
}  // namespace

int32_t LastFilterStrength = 20;
int32_t LastFilterSize = 0;
bool LastFilterDoubleSize = false;

TAdaptiveSmoothFilterForm::TAdaptiveSmoothFilterForm() {
  Bind("FilterStrengthEdit", FilterStrengthEdit);
  Bind("FilterSizeRadioGroup", FilterSizeRadioGroup);
  Bind("DoubleSizeCheckBox", DoubleSizeCheckBox);
  Bind("OKBtn", OKBtn);
  Bind("PreviewButton", PreviewButton);
  Bind("CancelBtn", CancelBtn);
  Bind("PreviewButtonClick", &TAdaptiveSmoothFilterForm::PreviewButtonClick);
  Bind("FilterModified", &TAdaptiveSmoothFilterForm::FilterModified);
  Bind("OKBtnClick", &TAdaptiveSmoothFilterForm::OKBtnClick);
  Bind("FormClose", &TAdaptiveSmoothFilterForm::FormClose);
}

void TAdaptiveSmoothFilterForm::PreviewButtonClick(TComponent&) {
  // A fixed English text, as the filter's own messages.
  if (!FilterStrengthEdit->Valid()) throw Exception("Invalid filter strength");
  THourglass hourglass;
  PreviewButton->SetEnabled(false);
  const int32_t strength = FilterStrengthEdit->Value();
  const int32_t size = 2 * FilterSizeRadioGroup->ItemIndex() + 3;
  const bool twice = DoubleSizeCheckBox->Checked();
  Preview->Preview([&](TLinearBitmap& b) { AdaptiveSmoothFilter(b, strength, size, twice); });
  if (PreviewWindow) PreviewWindow->Invalidate();
  Modified = false;
}

void TAdaptiveSmoothFilterForm::FilterModified(TComponent&) {
  Modified = true;
  if (PreviewButton) PreviewButton->SetEnabled(true);
}

void TAdaptiveSmoothFilterForm::OKBtnClick(TComponent& Sender) {
  if (Modified) PreviewButtonClick(Sender);  // a failure keeps the dialog open
  Preview->Commit();
  LastFilterStrength = FilterStrengthEdit->Value();
  LastFilterSize = FilterSizeRadioGroup->ItemIndex();
  LastFilterDoubleSize = DoubleSizeCheckBox->Checked();
  ModalResult = mrOk;
}

void TAdaptiveSmoothFilterForm::FormClose(TComponent&, TCloseAction&) {
  if (ModalResult != mrOk && Preview) {
    Preview->Restore();
    if (PreviewWindow) PreviewWindow->Invalidate();
  }
}

bool ShowAdaptiveSmoothFilter(TLinearBitmap& Bitmap, TControl* PreviewWindow) {
  auto form = NewForm<TAdaptiveSmoothFilterForm>();
  form->Bitmap = &Bitmap;
  form->PreviewWindow = PreviewWindow;
  form->Preview = std::make_unique<TImagePreview>(Bitmap);
  form->PreviewButton->SetVisible(PreviewWindow != nullptr);
  form->FilterStrengthEdit->SetValue(LastFilterStrength);
  form->FilterSizeRadioGroup->SetItemIndex(LastFilterSize);
  form->DoubleSizeCheckBox->SetChecked(LastFilterDoubleSize);
  form->Modified = true;
  const bool ok = form->ShowModal() == mrOk;
  // Closed another way than through its close handler (never shown): nothing stays filtered.
  if (!ok) form->Preview->Restore();
  return ok;
}
