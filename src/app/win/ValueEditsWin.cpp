#include "win/ValueEditsWin.h"

#include "ExpressionEval.h"
#include "FormDesc.h"
#include "FormReader.h"
#include "Forms.h"
#include "SymbolTable.h"
#include "ValueEdits.h"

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
  if (!valid_) Font().SetColor(clWindowText);
  valid_ = true;
  // The change notification of this write is not read back.
  hooked_ = false;
  TEdit::SetCaption(Text);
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

template <class TNumber>
void TNumberEdit<TNumber>::SetValue(TNumber V) {
  if (keepText_ && V == value_ && Valid()) return;
  if (V > max_) V = max_;
  if (V < min_) V = min_;
  value_ = V;
  UpdateText();
}

template <class TNumber>
void TNumberEdit<TNumber>::SetMin(TNumber M) {
  min_ = M;
  if (value_ < M) SetValue(M);
}

template <class TNumber>
void TNumberEdit<TNumber>::SetMax(TNumber M) {
  max_ = M;
  if (value_ > M) SetValue(M);
}

template <class TNumber>
void TNumberEdit<TNumber>::TextChanged() {
  const std::optional<TNumber> v = TextValue();
  if (v) value_ = *v;
  Changed(v.has_value());
}

template <class TNumber>
void TNumberEdit<TNumber>::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Value")
    loadedValue_ = ReadNumber(R, P);
  else if (P.Name == "Min")
    SetMin(ReadNumber(R, P));
  else if (P.Name == "Max")
    SetMax(ReadNumber(R, P));
  else
    TValueEdit::SetProperty(R, P);
}

template <class TNumber>
void TNumberEdit<TNumber>::Loaded() {
  if (loadedValue_) SetValue(*loadedValue_);
  loadedValue_.reset();
}

template class TNumberEdit<int32_t>;
template class TNumberEdit<long double>;

TIntegerEdit::TIntegerEdit() : TNumberEdit(false) { UpdateText(); }

std::string TIntegerEdit::ValueText() const { return std::to_string(Value()); }

std::optional<int32_t> TIntegerEdit::TextValue() { return IntegerFieldValue(Text(), SimpleValue, Defines, Min(), Max()); }

int32_t TIntegerEdit::ReadNumber(TFormReader& R, const TFormProperty& P) { return R.Int(P); }

TFloatEdit::TFloatEdit() : TNumberEdit(true) { UpdateText(); }

std::string TFloatEdit::ValueText() const { return FormatFloat(FormatString, Value(), UserDecimalSeparator()); }

std::optional<long double> TFloatEdit::TextValue() { return FloatFieldValue(Text(), SimpleValue, Defines, Min(), Max()); }

// An integer, or a string in C notation.
long double TFloatEdit::ReadNumber(TFormReader& R, const TFormProperty& P) {
  if (P.Value.Kind == TFormValue::TKind::Integer) return static_cast<long double>(R.Int(P));
  const std::optional<long double> v = TextToFloat(R.String(P));
  if (!v) R.Fail(P, "a number expected");
  return *v;
}

void TFloatEdit::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "FormatString") {
    FormatString = R.String(P);
    UpdateText();
  } else {
    TNumberEdit::SetProperty(R, P);
  }
}

void RegisterValueEditClasses() {
  RegisterComponentClass<TIntegerEdit>("TIntegerEdit");
  RegisterComponentClass<TFloatEdit>("TFloatEdit");
}
