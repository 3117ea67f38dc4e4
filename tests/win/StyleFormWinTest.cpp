// The window base class under Wine: message dialogs and their keys, the exception handler,
// the painted caption read back from the screen, and the MDI client without scroll bars.
#include <gtest/gtest.h>
#include <windows.h>

#include "ResStrings.h"
#include "StdControls.h"
#include "TestUtil.h"
#include "WinTestUtil.h"
#include "win/StyleFormWin.h"

namespace {

class StyleFormWin : public testing::Test {
protected:
  static void SetUpTestSuite() {
    StartVcl();
    Application().Title = "Glimmerant test";
  }
};

// Shows a dialog through Show while the driver presses Key in it; returns the result and
// what the dialog looked like.
template <class F>
std::pair<int32_t, TModalDriver::TSeen> Answer(WORD Key, F Show) {
  TModalDriver driver;
  driver.Then([Key](TForm& f) { PressKey(f, Key); });
  int32_t result = Show();
  EXPECT_EQ(driver.Seen().size(), 1u);
  return {result, driver.Seen().empty() ? TModalDriver::TSeen{} : driver.Seen()[0]};
}

TEST_F(StyleFormWin, MessageDialogDefaultAndCancelButtons) {
  // No and Cancel: no default button, Escape chooses Cancel.
  auto [result, seen] =
      Answer(VK_ESCAPE, [] { return MessageDlg("Save?", TMsgDlgType::mtConfirmation, MsgButtons({mbNo, mbCancel}), 0); });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(seen.Caption, "Confirm");
  EXPECT_EQ(seen.Buttons, (std::vector<std::string>{"&No", "Cancel"}));
  EXPECT_EQ(seen.DefaultButton, "");
  EXPECT_EQ(seen.CancelButton, "Cancel");
  EXPECT_TRUE(seen.HasIcon);

  // Yes and No: Yes is the default, No the cancel button.
  auto [yes, seenYes] =
      Answer(VK_RETURN, [] { return MessageDlg("Go on?", TMsgDlgType::mtWarning, MsgButtons({mbYes, mbNo}), 0); });
  EXPECT_EQ(yes, mrYes);
  EXPECT_EQ(seenYes.DefaultButton, "&Yes");
  EXPECT_EQ(seenYes.CancelButton, "&No");
  EXPECT_EQ(seenYes.Caption, "Warning");
  auto [no, seenNo] =
      Answer(VK_ESCAPE, [] { return MessageDlg("Go on?", TMsgDlgType::mtWarning, MsgButtons({mbYes, mbNo}), 0); });
  EXPECT_EQ(no, mrNo);

  // The buttons stand in their fixed order, whatever order the set is written in.
  auto [ok, seenAll] = Answer(VK_RETURN, [] {
    return MessageDlg("All", TMsgDlgType::mtError, MsgButtons({mbCancel, mbOK, mbYesToAll, mbAbort}), 0);
  });
  EXPECT_EQ(ok, mrOk);
  EXPECT_EQ(seenAll.Buttons, (std::vector<std::string>{"Yes to &All", "OK", "&Abort", "Cancel"}));

  // Closing by the close box gives 2.
  TModalDriver driver;
  driver.Then([](TForm& f) { PostMessageA(f.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); });
  EXPECT_EQ(MessageDlg("Close me", TMsgDlgType::mtInformation, MsgButtons({mbYes, mbNo}), 0), mrCancel);
}

TEST_F(StyleFormWin, CustomButtonDialogResults) {
  const std::vector<std::string> captions{"&First", "&Second", "&Third"};
  auto dialog = [&](int32_t cancel) { return [&captions, cancel] { return CustomButtonDlg("Which?", TMsgDlgType::mtConfirmation, captions, cancel); }; };
  auto [enter, seen] = Answer(VK_RETURN, dialog(0));
  EXPECT_EQ(enter, 1);
  EXPECT_EQ(seen.Buttons, captions);
  EXPECT_EQ(seen.DefaultButton, "&First");
  EXPECT_EQ(seen.CancelButton, "&First");  // CancelNumber 0 means the first button
  EXPECT_EQ(Answer(VK_ESCAPE, dialog(0)).first, 1);
  auto [escape, seen9] = Answer(VK_ESCAPE, dialog(9));  // clamped to the last button
  EXPECT_EQ(escape, 3);
  EXPECT_EQ(seen9.CancelButton, "&Third");
  EXPECT_EQ(Answer(VK_ESCAPE, dialog(2)).first, 2);

  TModalDriver driver;
  driver.Then([](TForm& f) { PostMessageA(f.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); });
  EXPECT_EQ(CustomButtonDlg("Which?", TMsgDlgType::mtCustom, captions, 3), 0);  // closed without a button
}

TEST_F(StyleFormWin, ShowMessageAndPlainTexts) {
  // The application title as caption, no icon, one OK button; "%" and "&" are plain text.
  TModalDriver driver;
  driver.Then([](TForm& f) { PressKey(f, VK_RETURN); });
  ShowMessage("100% done & %s %d %n");
  ASSERT_EQ(driver.Seen().size(), 1u);
  const auto& seen = driver.Seen()[0];
  EXPECT_EQ(seen.Caption, "Glimmerant test");
  EXPECT_FALSE(seen.HasIcon);
  EXPECT_EQ(seen.Buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(seen.Text, "100% done & %s %d %n");

  auto form = CreateMessageDialog("A & B", TMsgDlgType::mtInformation, MsgButtons({mbOK}));
  auto* label = dynamic_cast<TLabel*>(form->FindComponent("Message"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(GetWindowLongA(label->Handle(), GWL_STYLE) & SS_NOPREFIX);
  EXPECT_EQ(form->Caption(), "Information");
}

TEST_F(StyleFormWin, ExceptionsFromHandlersReachTheErrorDialogWithAFullStop) {
  auto form = NewFormInCode<TStyleForm>();
  TButton& button = form->Create<TButton>();
  button.SetBounds(10, 10, 80, 25);
  button.OnClick = [](TComponent&) { throw Exception("Really?"); };
  button.SetParent(form.get());
  form->Show();
  TModalDriver driver;
  driver.Then([](TForm& f) { PressKey(f, VK_RETURN); });
  SendMessageA(button.Handle(), BM_CLICK, 0, 0);  // the handler throws inside the window procedure
  ASSERT_EQ(driver.Seen().size(), 1u);
  EXPECT_EQ(driver.Seen()[0].Text, "Really?.");
  EXPECT_EQ(driver.Seen()[0].Caption, "Error");
}

TEST_F(StyleFormWin, AccessViolationPartsFromTheSystemRecord) {
  EXCEPTION_RECORD r{};
  r.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
  r.ExceptionAddress = reinterpret_cast<void*>(&AccessViolationParts);
  r.NumberParameters = 2;
  r.ExceptionInformation[0] = 0;  // read
  r.ExceptionInformation[1] = 4;
  TAccessViolation f = AccessViolationParts(r);
  EXPECT_EQ(f.Module, "glim_tests.exe");
  EXPECT_TRUE(f.Read);
  EXPECT_EQ(f.TargetAddress, 4);
  EXPECT_EQ(WithFullStop(AccessViolationText(f)),
            "Invalid access to memory location in module 'glim_tests.exe'. Read of NIL pointer.");
  r.ExceptionInformation[0] = 1;
  r.ExceptionInformation[1] = 0x80000000u;  // a signed address far from nil
  f = AccessViolationParts(r);
  EXPECT_FALSE(f.Read);
  EXPECT_EQ(f.TargetAddress, INT32_MIN);
  r.ExceptionAddress = nullptr;
  EXPECT_EQ(AccessViolationParts(r).Module, "");
}

// A real fault cannot be resumed from: the handler shows it, then the program ends.
void FaultAndReport() {
  StartVcl();
  InstallAccessViolationHandler();
  static TModalDriver driver;
  driver.Then([](TForm& f) {
    fprintf(stderr, "shown: %s\n", driver.Seen().back().Text.c_str());
    PressKey(f, VK_RETURN);
  });
  volatile uintptr_t nil = 4;
  *reinterpret_cast<volatile int*>(nil) = 1;
}

TEST_F(StyleFormWin, AccessViolationShowsTheRewordedTextAndEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FaultAndReport(), testing::ExitedWithCode(3),
              "shown: Invalid access to memory location in module 'glim_tests.exe'. Write of NIL pointer\\.");
}

TEST_F(StyleFormWin, PaintedCaptionShowsTheTab) {
  auto form = NewFormInCode<TStyleForm>();
  ASSERT_TRUE(CustomCaptions());  // 19-pixel captions and 32 bits under Wine
  form->SetBounds(100, 100, 500, 200);
  form->SetCaption("Caption test");
  form->Show();
  PumpFor(300);
  RECT cap;
  form->GetCaptionRect(cap);
  const int32_t w = cap.right - cap.left, h = cap.bottom - cap.top;
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 10);
  TWindowPixels pixels(form->Handle(), true);

  // The same background, computed: the tab's end, its staircase and the trailing blocks.
  TWindowDC dc(form->Handle());
  TSelectObject font(dc.Get(), form->CaptionFont->Handle());
  SIZE text{};
  GetTextExtentPoint32A(dc.Get(), "Caption test", 12, &text);
  const int32_t tab = CaptionTabWidth(text.cx, true, w, form->Width());
  const bool active = form->IsCaptionActive();
  TCaptionColors colors{active ? form->ActiveLightColor : form->InactiveLightColor,
                        active ? form->ActiveDarkColor : form->InactiveDarkColor, form->FaceColor, form->FaceDarkColor};
  std::vector<TRGB> expected(static_cast<size_t>(w) * h);
  RenderCaptionBackground(expected, w, h, tab, colors);
  auto at = [&](int x, int y) { return pixels.At(cap.left + x, cap.top + y); };
  auto want = [&](int x, int y) { return RgbOf(expected[static_cast<size_t>(y) * w + x]); };
  const int32_t step = h / 4 + 1, x0 = h + tab;
  const POINT points[] = {
      {x0 - 1, h - 1},             // the lowest riser, dark
      {x0 - 3, h - 2},             // the tab's gradient just left of it
      {x0 + step + 2, h - 3},      // inside the first raised block
      {x0 + step, h - step},       // its light corner
      {x0 + 3 * step + 2, h - 3},  // the second block
      {x0 + 5 * step, 1},          // the face gradient, top
      {x0 + 5 * step, h - 1},      // and bottom
  };
  for (const POINT& p : points) EXPECT_EQ(at(p.x, p.y), want(p.x, p.y)) << p.x << "," << p.y;
  EXPECT_NE(want(x0 - 3, h - 2), want(x0 + 5 * step, h - 1));  // the points tell tab and face apart

  // A new text too long for the bar: the tab takes the whole caption, painted at once.
  form->SetCaption(std::string(200, 'W'));
  TWindowPixels after(form->Handle(), true);
  EXPECT_EQ(after.At(cap.left + x0 + 5 * step, cap.top + h - 1), RgbOf(colors.Dark));
  EXPECT_EQ(after.At(cap.left + x0 + step + 2, cap.top + h - 3), RgbOf(BlendColors(colors.Dark, colors.Light, h - 3, h - 1)));
}

class TUnscaledForm : public TStyleForm {};

TEST_F(StyleFormWin, UnscaledFormsWithTheDefaultCharsetGetArial) {
  auto form = MakeComponent<TUnscaledForm>();
  form->LoadFromText("object U: TUnscaledForm\n  Scaled = False\nend\n", "U");
  EXPECT_EQ(form->Font().Name(), "Arial");
  auto ansi = MakeComponent<TUnscaledForm>();
  ansi->LoadFromText("object U: TUnscaledForm\n  Scaled = False\n  Font.Charset = ANSI_CHARSET\nend\n", "U");
  EXPECT_EQ(ansi->Font().Name(), "MS Sans Serif");
  auto scaled = MakeComponent<TUnscaledForm>();
  scaled->LoadFromText("object U: TUnscaledForm\nend\n", "U");
  EXPECT_EQ(scaled->Font().Name(), "MS Sans Serif");
}

TEST_F(StyleFormWin, MDIClientKeepsNoScrollBars) {
  auto frame = NewFormInCode<TStyleForm>();
  frame->SetFormStyle(TFormStyle::fsMDIForm);
  frame->SetBounds(50, 50, 400, 300);
  Application().SetMainForm(frame.get());
  struct TRestore {
    ~TRestore() { Application().SetMainForm(nullptr); }
  } restore;
  frame->Show();
  SubclassMDIClient(*frame);
  SubclassMDIClient(*frame);  // once only
  auto child = NewFormInCode<TStyleForm>();
  child->SetFormStyle(TFormStyle::fsMDIChild);
  child->SetBounds(900, 700, 200, 150);  // far outside the client area
  child->Show();
  PumpFor(200);
  EXPECT_EQ(frame->MDIChildCount(), 1);
  EXPECT_EQ(GetWindowLongA(frame->ClientHandle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
  RECT client, window;
  GetClientRect(frame->ClientHandle(), &client);
  GetWindowRect(frame->ClientHandle(), &window);
  EXPECT_EQ(client.right, window.right - window.left - 2 * GetSystemMetrics(SM_CXEDGE));  // no room for a bar
  child.reset();
  EXPECT_EQ(frame->MDIChildCount(), 0);
}

}  // namespace
