// The window layer: forms built from descriptions, the message loop's keys, modal forms,
// menus and actions, timers, threads, the clipboard, the canvas and the file dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "Actions.h"
#include "Bitmap.h"
#include "Clipboard.h"
#include "CommonControls.h"
#include "CommonDialogs.h"
#include "ExtControls.h"
#include "FormReader.h"
#include "Menus.h"
#include "StdControls.h"
#include "TestUtil.h"
#include "Threads.h"
#include "WinTestUtil.h"

namespace {

class TVclTestForm : public TForm {
public:
  TVclTestForm() {
    Bind("MainMenu", MainMenu);
    Bind("OpenItem", OpenItem);
    Bind("QuitItem", QuitItem);
    Bind("OpenAction", OpenAction);
    Bind("ToolPanel", ToolPanel);
    Bind("OpenButton", OpenButton);
    Bind("Status", Status);
    Bind("NameEdit", NameEdit);
    Bind("Kind", Kind);
    Bind("OKButton", OKButton);
    Bind("Tick", Tick);
    Bind("FormCreate", &TVclTestForm::FormCreate);
    Bind("FormKeyDown", &TVclTestForm::FormKeyDown);
    Bind("FormCloseQuery", &TVclTestForm::FormCloseQuery);
    Bind("FormClose", &TVclTestForm::FormClose);
    Bind("OpenActionExecute", &TVclTestForm::OpenActionExecute);
    Bind("QuitItemClick", &TVclTestForm::QuitItemClick);
    Bind("TickTimer", &TVclTestForm::TickTimer);
  }
  TMainMenu* MainMenu = nullptr;
  TMenuItem *OpenItem = nullptr, *QuitItem = nullptr;
  TAction* OpenAction = nullptr;
  TPanel* ToolPanel = nullptr;
  TButton *OpenButton = nullptr, *OKButton = nullptr;
  TStatusBar* Status = nullptr;
  TEdit* NameEdit = nullptr;
  TRadioGroup* Kind = nullptr;
  TTimer* Tick = nullptr;

  int Created = 0, Opened = 0, Quit = 0, Ticks = 0, Closed = 0;
  std::vector<uint16_t> PreviewedKeys;
  bool RefuseClose = false, SwallowKeys = false;
  TCloseAction CloseAction = TCloseAction::caHide;

  void FormCreate(TComponent&) { ++Created; }
  void FormKeyDown(TComponent&, uint16_t& Key, TShiftState) {
    PreviewedKeys.push_back(Key);
    if (SwallowKeys) Key = 0;
  }
  void FormCloseQuery(TComponent&, bool& CanClose) { CanClose = !RefuseClose; }
  void FormClose(TComponent&, TCloseAction& Action) {
    ++Closed;
    Action = CloseAction;
  }
  void OpenActionExecute(TComponent&) { ++Opened; }
  void QuitItemClick(TComponent&) { ++Quit; }
  void TickTimer(TComponent&) { ++Ticks; }
};

class VclForm : public testing::Test {
protected:
  static void SetUpTestSuite() { StartVcl(); }
};

std::string MenuText(HMENU Menu, UINT Command) {
  char buf[128] = {};
  GetMenuStringA(Menu, Command, buf, sizeof buf, MF_BYCOMMAND);
  return buf;
}

TEST_F(VclForm, BuildsRealWindowsFromTheDescriptionAndBindsByName) {
  auto form = NewForm<TVclTestForm>();
  EXPECT_EQ(form->Created, 1);
  EXPECT_EQ(form->Name, "VclTestForm");
  ASSERT_TRUE(form->HandleAllocated());
  char className[64] = {};
  GetClassNameA(form->Handle(), className, sizeof className);
  EXPECT_STREQ(className, "TVclTestForm");
  EXPECT_EQ(form->Caption(), "Layer test");
  RECT client;
  GetClientRect(form->Handle(), &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);

  // Controls are real child windows with their properties.
  EXPECT_EQ(GetParent(form->OpenButton->Handle()), form->ToolPanel->Handle());
  EXPECT_EQ(form->NameEdit->Text(), "100% sure");
  EXPECT_EQ(form->Kind->ItemIndex(), 1);
  EXPECT_EQ(SendMessageA(form->Kind->Buttons(1)->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(form->Kind->Buttons(0)->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(GetWindowLongA(form->OKButton->Handle(), GWL_STYLE) & BS_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessageA(form->Status->Handle(), SB_GETPARTS, 0, 0), 2);

  // The action gives the menu item and the button its caption; the shortcut shows.
  EXPECT_EQ(MenuText(form->MainMenu->Handle(), form->OpenItem->Command()), "&Open...\tCtrl+O");
  EXPECT_EQ(form->OpenButton->Caption(), "&Open...");
  EXPECT_EQ(MenuText(form->MainMenu->Handle(), form->QuitItem->Command()), "&Quit\tCtrl+Q");

  // Aligned and anchored controls follow the client area.
  EXPECT_EQ(form->ToolPanel->BoundsRect(), (TBounds{0, 0, 300, 30}));
  EXPECT_EQ(form->Status->Top() + form->Status->Height(), 200);
  form->Show();
  form->SetClientSize(400, 260);
  EXPECT_EQ(form->ToolPanel->Width(), 400);
  EXPECT_EQ(form->NameEdit->BoundsRect(), (TBounds{8, 40, 300, 21}));
  EXPECT_EQ(form->OKButton->BoundsRect(), (TBounds{317, 200, 75, 25}));
  EXPECT_EQ(form->Status->Top() + form->Status->Height(), 260);
}

TEST_F(VclForm, ShortCutsOfActionsAndMenusAndKeyPreview) {
  auto form = NewForm<TVclTestForm>();
  form->Show();
  form->NameEdit->SetFocus();
  auto press = [&](WORD key, std::initializer_list<int> held) {
    THeldKeys keys(held);
    PressKey(*form, key);
    PumpFor(50);
  };
  press('O', {VK_CONTROL});
  EXPECT_EQ(form->Opened, 1);
  press(VK_F3, {});
  EXPECT_EQ(form->Opened, 2);
  press('Q', {VK_CONTROL});
  EXPECT_EQ(form->Quit, 1);

  // The form saw the keys first; one it swallows goes no further.
  EXPECT_NE(std::find(form->PreviewedKeys.begin(), form->PreviewedKeys.end(), VK_F3), form->PreviewedKeys.end());
  form->SwallowKeys = true;
  press('O', {VK_CONTROL});
  EXPECT_EQ(form->Opened, 2);
  form->SwallowKeys = false;

  // A disabled action shows disabled everywhere and its shortcut does nothing.
  form->OpenAction->SetEnabled(false);
  EXPECT_TRUE(GetMenuState(form->MainMenu->Handle(), form->OpenItem->Command(), MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(IsWindowEnabled(form->OpenButton->Handle()));
  press('O', {VK_CONTROL});
  EXPECT_EQ(form->Opened, 2);
  form->OpenAction->SetEnabled(true);

  // The shortcut moves at run time.
  form->OpenAction->SetShortCut(TextToShortCut("F7"));
  EXPECT_EQ(MenuText(form->MainMenu->Handle(), form->OpenItem->Command()), "&Open...\tF7");
  press('O', {VK_CONTROL});
  EXPECT_EQ(form->Opened, 2);
  press(VK_F7, {});
  EXPECT_EQ(form->Opened, 3);

  // A click on the button runs the action too.
  SendMessageA(form->OpenButton->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(form->Opened, 4);
}

TEST_F(VclForm, ModalFormsCloseOnAnyModalResultWhenTheyMay) {
  auto form = NewForm<TVclTestForm>();
  {
    TModalDriver driver;
    driver.Then([](TForm& f) { SendMessageA(static_cast<TVclTestForm&>(f).OKButton->Handle(), BM_CLICK, 0, 0); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_EQ(form->Closed, 1);
  }
  {
    // A negative result closes as well; a refused close query keeps the form up.
    TModalDriver driver;
    driver.Then([](TForm& f) {
      auto& t = static_cast<TVclTestForm&>(f);
      t.RefuseClose = true;
      t.ModalResult = -3;
      RunLater(50, [&t] {
        EXPECT_TRUE(IsWindowVisible(t.Handle()));
        EXPECT_EQ(t.ModalResult, mrNone);
        t.RefuseClose = false;
        t.ModalResult = -3;
      });
    });
    EXPECT_EQ(form->ShowModal(), -3);
  }
  {
    // Closing by the close box gives Cancel.
    TModalDriver driver;
    driver.Then([](TForm& f) { PostMessageA(f.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
  }
  {
    // Enter presses the default button, wherever the focus is (but on another button).
    TModalDriver driver;
    driver.Then([](TForm& f) {
      static_cast<TVclTestForm&>(f).Kind->Buttons(0)->SetFocus();
      PressKey(f, VK_RETURN);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
  }
}

TEST_F(VclForm, CloseActionsAndDeferredRelease) {
  auto& form = Application().Create<TVclTestForm>();
  form.LoadFromDescription();
  form.Show();
  form.CloseAction = TCloseAction::caNone;
  form.Close();
  EXPECT_TRUE(IsWindowVisible(form.Handle()));
  form.CloseAction = TCloseAction::caFree;
  form.Close();
  TComponent* self = &form;
  auto alive = [&] {
    for (size_t i = 0; i < Application().ComponentCount(); ++i)
      if (&Application().Component(i) == self) return true;
    return false;
  };
  EXPECT_TRUE(alive());  // freed only once the queued messages are handled
  EXPECT_TRUE(PumpUntil([&] { return !alive(); }));
}

TEST_F(VclForm, DescriptionErrorsNameTheLine) {
  struct Case {
    const char* Text;
    const char* Message;
  };
  const Case cases[] = {
      {"object F: TVclTestForm\n  Caption = \"open\nend\n", "Form description TEST, line 2: string not closed"},
      {"object F: TVclTestForm\n  Colour = clRed\nend\n",
       "Form description TEST, line 2: unknown property Colour of TVclTestForm"},
      {"object F: TVclTestForm\n  object B: TButtn\n  end\nend\n", "Form description TEST, line 2: unknown class TButtn"},
      {"object F: TVclTestForm\n  OnCreate = Missing\nend\n",
       "Form description TEST, line 2: TVclTestForm has no handler Missing"},
      {"object F: TVclTestForm\n  OnClose = FormCreate\nend\n",
       "Form description TEST, line 2: handler FormCreate does not fit OnClose"},
      {"object F: TVclTestForm\n  Menu = Nowhere\nend\n", "Form description TEST, line 2: no component Nowhere for Menu"},
      {"object F: TVclTestForm\n  object M: TMainMenu\n  end\n  ActiveControl = M\nend\n",
       "Form description TEST, line 4: property ActiveControl after the first child object"},
      {"object F: TVclTestForm\n  BorderStyle = bsRound\nend\n",
       "Form description TEST, line 2: bsRound is not a value of BorderStyle (bsNone, bsSingle, bsSizeable, bsDialog, "
       "bsToolWindow, bsSizeToolWin)"},
      {"object F: TVclTestForm\n  object B: TButton\n    Bounds = 1, 2, 3\n  end\nend\n",
       "Form description TEST, line 3: Bounds needs 4 numbers"},
      {"object F: TOtherForm\nend\n", "Form description TEST, line 1: the description is of class TOtherForm, not TVclTestForm"},
      {"object F: TVclTestForm\nend\n", "Form description TEST: the description has no component MainMenu"},
      {"object F: TVclTestForm\n  object MainMenu: TButton\n  end\nend\n",
       "Form description TEST: MainMenu is not a TMainMenu"},
  };
  for (const Case& c : cases) {
    auto form = MakeComponent<TVclTestForm>();
    EXPECT_THROW_MSG(form->LoadFromText(c.Text, "TEST"), EFormDescError, c.Message);
  }
}

class TPlainForm : public TForm {};

TEST_F(VclForm, AVisibleDescriptionShowsOnceBuilt) {
  auto form = MakeComponent<TPlainForm>();
  form->LoadFromText("object Plain: TPlainForm\n  Visible = True\n  ClientSize = 120, 80\n"
                     "  object Go: TButton\n    Bounds = 10, 20, 60, 25\n    Caption = \"&Go\"\n  end\nend\n",
                     "PLAIN");
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  auto* go = dynamic_cast<TButton*>(form->FindComponent("Go"));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(GetParent(go->Handle()), form->Handle());
  EXPECT_EQ(go->BoundsRect(), (TBounds{10, 20, 60, 25}));
  EXPECT_EQ(form->ClientWidth(), 120);
}

TEST_F(VclForm, TimersTick) {
  auto form = NewForm<TVclTestForm>();
  PumpFor(50);
  EXPECT_EQ(form->Ticks, 0);  // disabled in the description
  form->Tick->SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return form->Ticks >= 3; }));
  form->Tick->SetEnabled(false);
  int ticks = form->Ticks;
  PumpFor(60);
  EXPECT_EQ(form->Ticks, ticks);
}

class TCountingThread : public TThread {
public:
  int* Counter = nullptr;
  std::string Error;
  void Execute() override {
    for (int i = 0; i < 3 && !Terminated(); ++i) Synchronize([this] { ++*Counter; });
    try {
      Synchronize([] { throw Exception("from the user-interface thread"); });
    } catch (const Exception& e) {
      Error = e.Message;
    }
  }
};

TEST_F(VclForm, ThreadsSynchroniseWithTheUserInterfaceThread) {
  int counter = 0;
  TCountingThread t;
  t.Counter = &counter;
  t.Start();
  t.WaitFor();  // serves the thread's calls while it waits
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(t.Error, "from the user-interface thread");

  // A thread never started ends when it is waited for or freed.
  TCountingThread idle;
  idle.Counter = &counter;
  idle.Terminate();
  idle.WaitFor();
  EXPECT_TRUE(idle.Finished());
  EXPECT_EQ(counter, 3);

  TEvent event(false, false);
  EXPECT_EQ(event.WaitFor(0), TWaitResult::wrTimeout);
  event.SetEvent();
  EXPECT_EQ(event.WaitFor(0), TWaitResult::wrSignaled);
  EXPECT_EQ(event.WaitFor(0), TWaitResult::wrTimeout);  // auto-reset
}

TEST_F(VclForm, ClipboardTextRoundTrips) {
  {
    TClipboard clipboard;
    clipboard.SetAsText("Glimmerant 100%");
  }
  TClipboard clipboard;
  EXPECT_TRUE(clipboard.HasFormat(CF_TEXT));
  EXPECT_EQ(clipboard.AsText(), "Glimmerant 100%");
}

TEST_F(VclForm, CanvasDrawsHatchedBrushesTransparently) {
  TBitmap surface(16, 16, pf32bit);
  TCanvas c(surface.Canvas());
  auto pixel = [](TBitmap& b, int x, int y) { return reinterpret_cast<const uint32_t*>(b.ScanLine(y))[x] & 0xFFFFFF; };
  c.Brush.SetColor(clWhite);
  c.FillRect({0, 0, 16, 16});
  c.Brush.SetColor(clRed);
  c.Brush.SetStyle(TBrushStyle::bsCross);
  c.FillRect({0, 0, 16, 16});
  int red = 0, white = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint32_t p = pixel(surface, x, y);
      red += p == 0xFF0000;
      white += p == 0xFFFFFF;
    }
  EXPECT_GT(red, 0);
  EXPECT_GT(white, 0);  // the gaps keep what was there
  EXPECT_EQ(red + white, 256);

  // Pen, text and block transfers.
  c.Brush.SetStyle(TBrushStyle::bsSolid);
  c.Pen.SetColor(clBlue);
  c.MoveTo(0, 15);
  c.LineTo(16, 15);
  EXPECT_EQ(pixel(surface, 7, 15), 0x0000FFu);
  EXPECT_GT(c.TextWidth("Glimmerant"), c.TextWidth("G"));
  TBitmap copy(16, 16, pf32bit);
  TCanvas(copy.Canvas()).CopyRect({0, 0, 16, 16}, c, {0, 0, 16, 16});
  EXPECT_EQ(pixel(copy, 3, 15), 0x0000FFu);
}

TEST_F(VclForm, OpenDialogReturnsTheChosenFileAndReportsItsEvents) {
  TTempDir dir;
  WriteWholeFile(dir.Path("Demo.glm"), {1, 2, 3});
  TOpenDialog dialog;
  dialog.Title = "Open animation";
  dialog.Filter = "Animations (*.glm)|*.glm";
  dialog.InitialDir = dir.Path();
  dialog.Options |= ofFileMustExist;
  int shown = 0, closed = 0;
  dialog.OnShow = [&](TComponent&) {
    ++shown;
    SendMessageA(dialog.Handle(), CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>("Demo.glm"));
    PostMessageA(dialog.Handle(), WM_COMMAND, IDOK, 0);
  };
  dialog.OnClose = [&](TComponent&) { ++closed; };
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(dialog.FileName, dir.Path("Demo.glm"));
  ASSERT_EQ(dialog.Files.size(), 1u);

  dialog.OnShow = [&](TComponent&) { PostMessageA(dialog.Handle(), WM_COMMAND, IDCANCEL, 0); };
  EXPECT_FALSE(dialog.Execute());
}

}  // namespace
