#include "win/ValueEditsWin.h"

#include "ExpressionEval.h"
#include "FormDesc.h"
#include "FormReader.h"
#include "Forms.h"
#include "SymbolTable.h"
#include "ValueEdits.h"

namespace {

// A real number of a description: an integer, or a string in C notation.
long double ReadReal(TFormReader& R, const TFormProperty& P) {
  if (P.Value.Kind == TFormValue::TKind::Integer) return static_cast<long double>(R.Int(P));
  const std::optional<long double> v = TextToFloat(R.String(P));
  if (!v) R.Fail(P, "a number expected");
  return *v;
}

}  // namespace

char UserDecimalSeparator() {
  char s[8] = {};
  return GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, s, sizeof s) > 1 ? s[0] : '.';
}

TValueEdit::TValueEdit() : Defines(GlobalSymbols) {}

bool TValueEdit::Quiet() {
  TForm* f = ParentForm();
  return Loading() || (f && f->Loading());
}

void TValueEdit::CommandNotify(WORD Code) {
  if (Code == EN_CHANGE && hooked_ && !Quiet()) TextChanged();
}

// Without a window no change notification comes: a text set by code is read here.
void TValueEdit::SetCaption(const std::string& Value) {
  TEdit::SetCaption(Value);
  if (!HandleAllocated() && hooked_ && !Quiet()) TextChanged();
}

void TValueEdit::Changed(bool Acceptable) {
  if (Acceptable) {
    if (!valid_) {
      Font().SetColor(clWindowText);
      valid_ = true;
    }
  } else {
    if (!valid_) return;  // told once until the text is good again
    Font().SetColor(InvalidTextColor);
    valid_ = false;
  }
  if (OnChangeValue) OnChangeValue(*this);
}

void TValueEdit::WriteText(const std::string& Text) {
  hooked_ = false;
  try {
    if (!valid_) Font().SetColor(clWindowText);
    valid_ = true;
    TEdit::SetCaption(Text);
  } catch (...) {
    hooked_ = true;
    throw;
  }
  hooked_ = true;
}

void TValueEdit::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "OnChangeValue")
    OnChangeValue = R.Handler<TNotifyEvent>(P);
  else if (P.Name == "SimpleValue")
    SimpleValue = R.Bool(P);
  else if (P.Name == "InvalidTextColor")
    InvalidTextColor = R.Color(P);
  else if (P.Name == "OnChange")
    R.UnknownProperty(*this, P);
  else
    TEdit::SetProperty(R, P);
}

TIntegerEdit::TIntegerEdit() { UpdateText(); }

void TIntegerEdit::SetValue(int32_t V) {
  if (V > max_) V = max_;
  if (V < min_) V = min_;
  value_ = V;
  UpdateText();
}

void TIntegerEdit::SetMin(int32_t M) {
  min_ = M;
  if (value_ < M) SetValue(M);
}

void TIntegerEdit::SetMax(int32_t M) {
  max_ = M;
  if (value_ > M) SetValue(M);
}

void TIntegerEdit::UpdateText() { WriteText(std::to_string(value_)); }

void TIntegerEdit::TextChanged() {
  const std::optional<int32_t> v = IntegerFieldValue(Text(), SimpleValue, Defines, min_, max_);
  if (v) value_ = *v;
  Changed(v.has_value());
}

void TIntegerEdit::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Value")
    loadedValue_ = R.Int(P);
  else if (P.Name == "Min")
    SetMin(R.Int(P));
  else if (P.Name == "Max")
    SetMax(R.Int(P));
  else
    TValueEdit::SetProperty(R, P);
}

void TIntegerEdit::Loaded() {
  if (loadedValue_) SetValue(*loadedValue_);
  loadedValue_.reset();
}

TFloatEdit::TFloatEdit() { UpdateText(); }

void TFloatEdit::SetValue(long double V) {
  if (V == value_ && Valid()) return;
  if (V > max_) V = max_;
  if (V < min_) V = min_;
  value_ = V;
  UpdateText();
}

void TFloatEdit::SetMin(long double M) {
  min_ = M;
  if (value_ < M) SetValue(M);
}

void TFloatEdit::SetMax(long double M) {
  max_ = M;
  if (value_ > M) SetValue(M);
}

void TFloatEdit::UpdateText() { WriteText(FormatFloat(FormatString, value_, UserDecimalSeparator())); }

void TFloatEdit::TextChanged() {
  const std::optional<long double> v = FloatFieldValue(Text(), SimpleValue, Defines, min_, max_);
  if (v) value_ = *v;
  Changed(v.has_value());
}

void TFloatEdit::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Value")
    loadedValue_ = ReadReal(R, P);
  else if (P.Name == "Min")
    SetMin(ReadReal(R, P));
  else if (P.Name == "Max")
    SetMax(ReadReal(R, P));
  else if (P.Name == "FormatString")
    FormatString = R.String(P), UpdateText();
  else
    TValueEdit::SetProperty(R, P);
}

void TFloatEdit::Loaded() {
  if (loadedValue_) SetValue(*loadedValue_);
  loadedValue_.reset();
}

void RegisterValueEditClasses() {
  RegisterComponentClass<TIntegerEdit>("TIntegerEdit");
  RegisterComponentClass<TFloatEdit>("TFloatEdit");
}
