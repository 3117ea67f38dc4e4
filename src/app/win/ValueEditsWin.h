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

// Value, Min and Max of one number type: the part the two fields share.
template <class TNumber>
class TNumberEdit : public TValueEdit {
public:
  TNumber Value() const { return value_; }
  // Clamped to Min..Max (above Max gives Max, then below Min gives Min), and the text is
  // rewritten.
  void SetValue(TNumber V);
  TNumber Min() const { return min_; }
  // Pulls Value into the range (Min is not checked against Max).
  void SetMin(TNumber M);
  TNumber Max() const { return max_; }
  void SetMax(TNumber M);
  // Writes the text from Value, valid, without reading it back or telling the owner.
  void UpdateText() { WriteText(ValueText()); }
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  void Loaded() override;

protected:
  // KeepText: setting the value it has while the text is valid leaves a formula there.
  explicit TNumberEdit(bool KeepText) : keepText_(KeepText) {}
  virtual std::string ValueText() const = 0;
  // The value of the current text, none when it is unacceptable.
  virtual std::optional<TNumber> TextValue() = 0;
  virtual TNumber ReadNumber(TFormReader& Reader, const TFormProperty& Property) = 0;
  void TextChanged() override;

private:
  TNumber value_ = 0, min_ = 0, max_ = 100;
  bool keepText_;
  std::optional<TNumber> loadedValue_;
};

class TIntegerEdit : public TNumberEdit<int32_t> {
public:
  TIntegerEdit();

protected:
  std::string ValueText() const override;
  std::optional<int32_t> TextValue() override;
  int32_t ReadNumber(TFormReader& Reader, const TFormProperty& Property) override;
};

class TFloatEdit : public TNumberEdit<long double> {
public:
  TFloatEdit();
  // The format of the text written from Value (see FormatFloat in ValueEdits.h), with the
  // user's decimal separator.
  std::string FormatString = "0.##";
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  std::string ValueText() const override;
  std::optional<long double> TextValue() override;
  long double ReadNumber(TFormReader& Reader, const TFormProperty& Property) override;
};

// The user's decimal separator, as the system's number settings give it now.
char UserDecimalSeparator();

// Registers the fields for form descriptions (part of the program's start-up).
void RegisterValueEditClasses();
