// The numeric edit fields under Wine: formulas and plain numbers as typed, the warning
// colour, when the owner is told, and values set by code.
#include <gtest/gtest.h>
#include <windows.h>

#include "ExpressionEval.h"
#include "SymbolTable.h"
#include "WinTestUtil.h"
#include "win/ValueEditsWin.h"

namespace {

class TValueEditsTestForm : public TForm {
public:
  TValueEditsTestForm() {
    Bind("Pixels", Pixels);
    Bind("Percent", Percent);
    Bind("PlainInteger", PlainInteger);
    Bind("PlainReal", PlainReal);
    Bind("FieldChange", &TValueEditsTestForm::FieldChange);
  }
  TIntegerEdit *Pixels = nullptr, *PlainInteger = nullptr;
  TFloatEdit *Percent = nullptr, *PlainReal = nullptr;
  std::vector<std::string> Events;
  void FieldChange(TComponent& Sender) {
    auto& edit = static_cast<TValueEdit&>(Sender);
    Events.push_back(Sender.Name + (edit.Valid() ? " valid" : " invalid"));
  }
};

// The user's decimal separator for the life of the object.
class TDecimalSeparator {
public:
  explicit TDecimalSeparator(const char* Separator) {
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_, sizeof saved_);
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, Separator);
  }
  ~TDecimalSeparator() { SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_); }

private:
  char saved_[8] = {};
};

class ValueEditFields : public testing::Test {
protected:
  static void SetUpTestSuite() {
    StartVcl();
    RegisterValueEditClasses();
    InitGlobalSymbols();
  }
  void SetUp() override {
    raise_ = GlobalSymbols->RaiseUndefined;
    GlobalSymbols->RaiseUndefined = false;
    form = NewForm<TValueEditsTestForm>();
    form->Show();
    PumpFor(20);
  }
  void TearDown() override {
    form.reset();
    GlobalSymbols->RaiseUndefined = raise_;
  }
  // As the user types it: the whole text replaced.
  static void Type(TValueEdit& Edit, const char* Text) {
    SendMessageA(Edit.Handle(), EM_SETSEL, 0, -1);
    SendMessageA(Edit.Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Text));
  }
  static std::string WindowText(TValueEdit& Edit) {
    char s[64] = {};
    GetWindowTextA(Edit.Handle(), s, sizeof s);
    return s;
  }
  // Whether the edit shows text pixels of exactly that colour.
  static bool ShowsColor(TValueEdit& Edit, COLORREF Color) {
    Edit.Repaint();
    TWindowPixels pixels(Edit.Handle(), false);
    for (int32_t y = 0; y < pixels.Height(); ++y)
      for (int32_t x = 0; x < pixels.Width(); ++x)
        if (pixels.At(x, y) == RgbOf(Color)) return true;
    return false;
  }
  TComponentPtr<TValueEditsTestForm> form;
  bool raise_ = true;
};

TEST_F(ValueEditFields, IntegerFieldAcceptsFormulasInItsRange) {
  TIntegerEdit& f = *form->Pixels;
  EXPECT_EQ(f.Value(), 640);  // Value took effect after Min and Max
  EXPECT_EQ(WindowText(f), "640");
  EXPECT_TRUE(f.Valid());
  Type(f, "2*3");
  EXPECT_EQ(f.Value(), 6);
  Type(f, "2.00005");
  EXPECT_EQ(f.Value(), 2);
  // Invalid texts keep the last good value and show dark red; the owner hears once.
  EXPECT_FALSE(ShowsColor(f, RGB(128, 0, 0)));
  for (const char* text : {"2.5", "0", "40000", "1e20", "-1/0", "2 3"}) {
    Type(f, text);
    EXPECT_FALSE(f.Valid()) << text;
    EXPECT_EQ(f.Value(), 2) << text;
  }
  EXPECT_EQ(WindowText(f), "2 3");  // the text stays as typed
  EXPECT_TRUE(ShowsColor(f, RGB(128, 0, 0)));
  Type(f, "7");
  EXPECT_TRUE(f.Valid());
  EXPECT_FALSE(ShowsColor(f, RGB(128, 0, 0)));
  Type(f, "7");  // every acceptable change is told, also without a new value
  EXPECT_EQ(form->Events, (std::vector<std::string>{"Pixels valid", "Pixels valid", "Pixels invalid", "Pixels valid",
                                                    "Pixels valid"}));
  // A text the program sets is read as well.
  f.SetText("3*3");
  EXPECT_EQ(f.Value(), 9);
}

TEST_F(ValueEditFields, ValuesSetByCodeAreClampedAndSilent) {
  TIntegerEdit& f = *form->Pixels;
  f.SetValue(50000);
  EXPECT_EQ(WindowText(f), "32767");
  EXPECT_EQ(f.Value(), 32767);
  Type(f, "0");
  ASSERT_FALSE(f.Valid());
  f.SetValue(5);  // a rewrite makes the field valid again
  EXPECT_TRUE(f.Valid());
  EXPECT_FALSE(ShowsColor(f, RGB(128, 0, 0)));
  f.SetMax(3);
  EXPECT_EQ(WindowText(f), "3");
  f.SetMin(10);
  EXPECT_EQ(f.Value(), 10);
  EXPECT_EQ(form->Events, std::vector<std::string>{"Pixels invalid"});

  // A real field keeps a formula when its own value is set again, unless the text is bad.
  TFloatEdit& p = *form->Percent;
  EXPECT_EQ(WindowText(p), "12.5");
  Type(p, "10*2");
  p.SetValue(20);
  EXPECT_EQ(WindowText(p), "10*2");
  Type(p, "1/0");
  p.SetValue(20);
  EXPECT_EQ(WindowText(p), "20");
  EXPECT_TRUE(p.Valid());
  p.SetValue(2e9L);
  EXPECT_EQ(WindowText(p), "1000000000");
}

TEST_F(ValueEditFields, NamesOfTheFieldsTable) {
  TSymbolTable table;
  table.DefineValue("w", 640);
  TIntegerEdit& f = *form->Pixels;
  f.Defines = &table;
  Type(f, "w/2");
  EXPECT_EQ(f.Value(), 320);
  // Undefined names read as 0, below Min here.
  Type(f, "v");
  EXPECT_FALSE(f.Valid());
  // The table's own definitions stay in it.
  Type(f, ":w=100; w*3");
  EXPECT_EQ(f.Value(), 300);
  EXPECT_EQ(Evaluate("w", &table), 100);
}

TEST_F(ValueEditFields, PlainNumbers) {
  TIntegerEdit& i = *form->PlainInteger;
  Type(i, "$10");
  EXPECT_EQ(i.Value(), 16);
  Type(i, "2*3");
  EXPECT_FALSE(i.Valid());
  EXPECT_EQ(i.Value(), 16);
  EXPECT_TRUE(ShowsColor(i, RGB(0, 0, 255)));  // its own warning colour
  TFloatEdit& r = *form->PlainReal;
  Type(r, "12,5");
  EXPECT_EQ(r.Value(), 12.5L);
  Type(r, "2*3");
  EXPECT_FALSE(r.Valid());
}

TEST_F(ValueEditFields, UsersDecimalComma) {
  TDecimalSeparator comma(",");
  ASSERT_EQ(UserDecimalSeparator(), ',');
  TFloatEdit& p = *form->Percent;
  p.SetValue(3.25L);
  EXPECT_EQ(WindowText(p), "3,25");
  Type(p, "12,5");
  EXPECT_EQ(p.Value(), 12.5L);
  Type(p, "12.25");
  EXPECT_EQ(p.Value(), 12.25L);
  TFloatEdit& r = *form->PlainReal;
  Type(r, "12,5");
  EXPECT_EQ(r.Value(), 12.5L);
  r.SetValue(0.5L);
  EXPECT_EQ(WindowText(r), "0,5");
}

}  // namespace
