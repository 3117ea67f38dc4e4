#include "win/Resize.h"

#include "ResStringIds.h"
#include "ResStrings.h"
#include "SymbolTable.h"
#include "ValueEdits.h"

int32_t LastResizeMethod = 0;

namespace {

// w, h and r in the global table for the window's life, removed on every path.
class TSizeSymbols {
public:
  TSizeSymbols(int32_t W, int32_t H, double R) {
    if (!GlobalSymbols) return;
    GlobalSymbols->DefineValue("w", W);
    GlobalSymbols->DefineValue("h", H);
    GlobalSymbols->DefineValue("r", R);
  }
  ~TSizeSymbols() {
    for (const char* name : {"w", "h", "r"})
      if (GlobalSymbols && GlobalSymbols->Find(name)) GlobalSymbols->Remove(name);
  }
  TSizeSymbols(const TSizeSymbols&) = delete;
  TSizeSymbols& operator=(const TSizeSymbols&) = delete;
};

}  // namespace

TResizeForm::TResizeForm() {
  Bind("XEdit", XEdit);
  Bind("YEdit", YEdit);
  Bind("XProc", XProc);
  Bind("YProc", YProc);
  Bind("CheckBoxAspect", CheckBoxAspect);
  Bind("MethodComboBox", MethodComboBox);
  Bind("OkBtn", OkBtn);
  Bind("CancelBtn", CancelBtn);
  Bind("XEditChange", &TResizeForm::XEditChange);
  Bind("YEditChange", &TResizeForm::YEditChange);
  Bind("XProcChange", &TResizeForm::XProcChange);
  Bind("YProcChange", &TResizeForm::YProcChange);
  Bind("CheckBoxAspectClick", &TResizeForm::CheckBoxAspectClick);
  Bind("OkBtnClick", &TResizeForm::OkBtnClick);
}

void TResizeForm::ShowCoupling(const TValueEdit* Except) {
  const TResizeCoupling& c = *coupling_;
  if (Except != XEdit) XEdit->SetValue(c.Width);
  if (Except != YEdit) YEdit->SetValue(c.Height);
  if (Except != XProc) XProc->SetValue(c.WidthPercent);
  if (Except != YProc) YProc->SetValue(c.HeightPercent);
  OkBtn->SetEnabled(XEdit->Valid() && YEdit->Valid() && XProc->Valid() && YProc->Valid());
}

void TResizeForm::XEditChange(TComponent&) {
  if (!coupling_) return;
  coupling_->KeepAspect = CheckBoxAspect->Checked();
  if (XEdit->Valid()) coupling_->WidthChanged(XEdit->Value());
  ShowCoupling(XEdit);
}

void TResizeForm::YEditChange(TComponent&) {
  if (!coupling_) return;
  coupling_->KeepAspect = CheckBoxAspect->Checked();
  if (YEdit->Valid()) coupling_->HeightChanged(YEdit->Value());
  ShowCoupling(YEdit);
}

void TResizeForm::XProcChange(TComponent&) {
  if (!coupling_) return;
  coupling_->KeepAspect = CheckBoxAspect->Checked();
  if (XProc->Valid()) coupling_->WidthPercentChanged(double(XProc->Value()));
  ShowCoupling(XProc);
}

void TResizeForm::YProcChange(TComponent&) {
  if (!coupling_) return;
  coupling_->KeepAspect = CheckBoxAspect->Checked();
  if (YProc->Valid()) coupling_->HeightPercentChanged(double(YProc->Value()));
  ShowCoupling(YProc);
}

void TResizeForm::CheckBoxAspectClick(TComponent& Sender) { XEditChange(Sender); }

void TResizeForm::OkBtnClick(TComponent&) {
  const int32_t method = onlyPixelResize_ ? rmBilinear : MethodComboBox->ItemIndex();
  if (EnlargeOnlyMethod(method) && (XProc->Value() < 100 || YProc->Value() < 100)) {
    MessageDlg(LoadResString(SFilteringOnlyEnlarging), TMsgDlgType::mtError, MsgButtons({mbOK}), 0);
    return;
  }
  ModalResult = mrOk;
}

bool TResizeForm::ShowResizeDialog(TLinearBitmap& Image) {
  coupling_.reset();
  OrigWidth = Image.Width();
  OrigHeight = Image.Height();
  TResizeCoupling coupling(OrigWidth, OrigHeight);
  AspectRatio = coupling.AspectRatio;
  ScaleX = ScaleY = 1;
  XEdit->SetValue(OrigWidth);
  YEdit->SetValue(OrigHeight);
  XProc->SetValue(100);
  YProc->SetValue(100);
  CheckBoxAspect->SetCaption(LoadResString(SResizeMaintainAspect) + FormatFloat("0.#####", AspectRatio, UserDecimalSeparator()));
  TSizeSymbols symbols(OrigWidth, OrigHeight, AspectRatio);
  onlyPixelResize_ = Image.PixelFormat() == pf8bit && !Image.IsGrayScale();
  if (onlyPixelResize_) {
    MethodComboBox->Items().Assign({LoadResString(SResizePixel)});
    MethodComboBox->SetItemIndex(0);
  } else {
    const std::string wiener = LoadResString(SResizeWiener);
    MethodComboBox->Items().Assign({LoadResString(SResizeBilinear), LoadResString(SResizePixel), wiener + ", M=4",
                                    wiener + ", M=6", LoadResString(SResizeSpline), LoadResString(SResizeSinc)});
    MethodComboBox->SetItemIndex(LastResizeMethod);
  }
  coupling_ = coupling;
  if (ShowModal() != mrOk) return false;
  LastResizeMethod = MethodComboBox->ItemIndex();
  const int32_t method = onlyPixelResize_ ? rmBilinear : LastResizeMethod;
  ScaleX = double(XEdit->Value()) / OrigWidth;
  ScaleY = double(YEdit->Value()) / OrigHeight;
  if (ScaleX == 1 && ScaleY == 1) return false;
  if (!ResizeWithMethod(Image, method, XEdit->Value(), YEdit->Value())) {
    ShowMessage(LoadResString(SNotImplemented));
    ScaleX = ScaleY = 1;
    return false;
  }
  return true;
}

bool ShowResizeDialog(TLinearBitmap& Image, double& ScaleX, double& ScaleY) {
  ScaleX = ScaleY = 1;
  if (Image.Width() < 1 || Image.Height() < 1) return false;
  auto form = NewForm<TResizeForm>();
  const bool resized = form->ShowResizeDialog(Image);
  ScaleX = form->ScaleX;
  ScaleY = form->ScaleY;
  return resized;
}
