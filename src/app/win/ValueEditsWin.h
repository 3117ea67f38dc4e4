// The numeric edit fields of the tool windows. The user types a plain number or a formula
// (ExpressionEval.h) with the names of a symbol table; the text is read at every change.
// An acceptable result becomes Value at once; an unacceptable text shows in
// InvalidTextColor and Value keeps the last good value. OnChangeValue tells the owner of
// every acceptable change and of the first unacceptable one after a good text.
//
// Setting Value, Min or Max by code rewrites the text (clamped to Min..Max) without
// notifying. In form descriptions: OnChangeValue, SimpleValue, InvalidTextColor, Value,
// Min, Max (and FormatString for real numbers; their Value, Min and Max may be written
// as integers or as strings such as "0.5"); Value is applied after the whole form is
// read, so its place among the properties does not matter. The edit's own OnChange is
// taken by the field.
#pragma once
#include <optional>
#include <string>

#include "StdControls.h"

class TSymbolTable;

class TValueEdit : public TEdit {
public:
  TNotifyEvent OnChangeValue;
  // The current text gives an acceptable value.
  bool Valid() const { return valid_; }
  // The text must be a plain number instead of a formula.
  bool SimpleValue = false;
  // The table of formulas; nullptr means GlobalSymbols.
  TSymbolTable* Defines;
  TColor InvalidTextColor = 128;  // dark red

  void SetCaption(const std::string& Value) override;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  TValueEdit();
  void CommandNotify(WORD Code) override;
  // Reads the text into the value when it is acceptable, then calls Changed.
  virtual void TextChanged() = 0;
  // The colour, Valid and the owner's event after a text was read.
  void Changed(bool Acceptable);
  // Writes Text as the field's own, valid, text without reading it back.
  void WriteText(const std::string& Text);
  bool Quiet();

private:
  bool valid_ = true;
  bool hooked_ = true;
};

class TIntegerEdit : public TValueEdit {
public:
  TIntegerEdit();
  int32_t Value() const { return value_; }
  // Clamped to Min..Max; the text is rewritten even when the value stays.
  void SetValue(int32_t V);
  int32_t Min() const { return min_; }
  void SetMin(int32_t M);
  int32_t Max() const { return max_; }
  void SetMax(int32_t M);
  void UpdateText();
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  void Loaded() override;

protected:
  void TextChanged() override;

private:
  int32_t value_ = 0, min_ = 0, max_ = 100;
  std::optional<int32_t> loadedValue_;
};

class TFloatEdit : public TValueEdit {
public:
  TFloatEdit();
  // The format of the text written from Value (see FormatFloat in ValueEdits.h), with the
  // user's decimal separator.
  std::string FormatString = "0.##";
  long double Value() const { return value_; }
  // Nothing happens when V is the value already and the text is valid (a formula stays);
  // otherwise clamped to Min..Max and the text is rewritten.
  void SetValue(long double V);
  long double Min() const { return min_; }
  void SetMin(long double M);
  long double Max() const { return max_; }
  void SetMax(long double M);
  void UpdateText();
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  void Loaded() override;

protected:
  void TextChanged() override;

private:
  long double value_ = 0, min_ = 0, max_ = 100;
  std::optional<long double> loadedValue_;
};

// The user's decimal separator, as the system's number settings give it now.
char UserDecimalSeparator();

// Registers the fields for form descriptions (part of the program's start-up).
void RegisterValueEditClasses();
