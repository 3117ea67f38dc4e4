// The common controls, form scroll bars and the paint panels under Wine.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "CommonControls.h"
#include "ExtControls.h"
#include "StdControls.h"
#include "WinTestUtil.h"
#include "win/PanelFrame.h"

namespace {

class TControlsTestForm : public TForm {
public:
  TControlsTestForm() {
    Bind("Tools", Tools);
    Bind("OpenTool", OpenTool);
    Bind("ModeTool", ModeTool);
    Bind("Slider", Slider);
    Bind("Number", Number);
    Bind("Stepper", Stepper);
    Bind("Names", Names);
    Bind("Methods", Methods);
    Bind("Aspect", Aspect);
    Bind("MoveBtn", MoveBtn);
    Bind("ZoomBtn", ZoomBtn);
    Bind("Frame", Frame);
    Bind("Box", Box);
    Bind("Text", Text);
    Bind("Bar", Bar);
    Bind("OpenToolClick", &TControlsTestForm::OpenToolClick);
    Bind("SliderChange", &TControlsTestForm::SliderChange);
    Bind("NamesClick", &TControlsTestForm::NamesClick);
    Bind("MethodsChange", &TControlsTestForm::MethodsChange);
    Bind("AspectClick", &TControlsTestForm::AspectClick);
    Bind("FramePaint", &TControlsTestForm::FramePaint);
  }
  TToolBar* Tools = nullptr;
  TToolButton *OpenTool = nullptr, *ModeTool = nullptr;
  TTrackBar* Slider = nullptr;
  TEdit* Number = nullptr;
  TUpDown* Stepper = nullptr;
  TListBox* Names = nullptr;
  TComboBox* Methods = nullptr;
  TCheckBox* Aspect = nullptr;
  TSpeedButton *MoveBtn = nullptr, *ZoomBtn = nullptr;
  TDoubleBufferedPanel* Frame = nullptr;
  TScrollBox* Box = nullptr;
  TRichEdit* Text = nullptr;
  TStatusBar* Bar = nullptr;
  std::vector<std::string> Events;
  void OpenToolClick(TComponent&) { Events.push_back("open"); }
  void SliderChange(TComponent&) { Events.push_back("slider " + std::to_string(Slider->Position())); }
  void NamesClick(TComponent&) { Events.push_back("names " + std::to_string(Names->ItemIndex())); }
  void MethodsChange(TComponent&) { Events.push_back("methods " + std::to_string(Methods->ItemIndex())); }
  void AspectClick(TComponent&) { Events.push_back(Aspect->Checked() ? "aspect on" : "aspect off"); }
  void FramePaint(TComponent&) {
    Frame->BufferCanvas.Brush.SetColor(clRed);
    Frame->BufferCanvas.FillRect({0, 0, Frame->Buffer.Width(), Frame->Buffer.Height()});
  }
};

class Controls : public testing::Test {
protected:
  static void SetUpTestSuite() {
    StartVcl();
    RegisterPanelFrameClasses();
  }
  void SetUp() override {
    form = NewForm<TControlsTestForm>();
    form->Show();
    PumpFor(50);
  }
  TComponentPtr<TControlsTestForm> form;
};

TEST_F(Controls, ListsSortAndReportChangesByTheUser) {
  EXPECT_EQ(SendMessageA(form->Names->Handle(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(form->Names->Items()[0], "Apple");
  EXPECT_EQ(form->Names->Items()[2], "pear");
  EXPECT_EQ(form->Names->Items().Add("banana"), 1);
  char text[32] = {};
  SendMessageA(form->Names->Handle(), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "banana");
  EXPECT_EQ(form->Names->Items().IndexOf("fig"), 2);
  EXPECT_EQ(form->Names->Items().IndexOf("FIG"), -1);

  // A selection by the user reports; one by code does not.
  form->Names->SetItemIndex(0);
  SendMessageA(form->Names->Handle(), LB_SETCURSEL, 3, 0);
  SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form->Names->Handle()), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(form->Names->Handle()));
  EXPECT_EQ(form->Names->ItemIndex(), 3);

  EXPECT_EQ(form->Methods->ItemIndex(), 2);
  SendMessageA(form->Methods->Handle(), CB_SETCURSEL, 0, 0);
  SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form->Methods->Handle()), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(form->Methods->Handle()));
  EXPECT_EQ(form->Events, (std::vector<std::string>{"names 3", "methods 0"}));
}

TEST_F(Controls, CheckBoxesTrackBarsAndUpDowns) {
  EXPECT_TRUE(form->Aspect->Checked());
  SendMessageA(form->Aspect->Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(form->Aspect->Checked());
  EXPECT_EQ(SendMessageA(form->Aspect->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  form->Aspect->SetChecked(true);  // by code: the click runs as well
  form->Slider->SetPosition(40);
  form->Slider->SetPosition(500);  // clamped to the range
  EXPECT_EQ(SendMessageA(form->Slider->Handle(), TBM_GETPOS, 0, 0), 99);
  EXPECT_EQ(form->Events, (std::vector<std::string>{"aspect off", "aspect on", "slider 40", "slider 99"}));

  // The up-down steps its edit.
  EXPECT_EQ(form->Number->Text(), "5");
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(form->Stepper->Handle(), UDM_GETBUDDY, 0, 0)), form->Number->Handle());
  form->Stepper->SetPosition(7);
  EXPECT_EQ(form->Number->Text(), "7");
  form->Stepper->SetPosition(70);
  EXPECT_EQ(form->Stepper->Position(), 10);
}

TEST_F(Controls, ToolBarsAndSpeedButtons) {
  EXPECT_EQ(SendMessageA(form->Tools->Handle(), TB_BUTTONCOUNT, 0, 0), 3);
  EXPECT_EQ(form->Tools->Top(), 0);
  EXPECT_EQ(form->Tools->Width(), 400);
  // A click on a tool button, and its long hint for the status line.
  SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(form->Tools->Handle()));
  EXPECT_EQ(form->Events, std::vector<std::string>{"open"});
  RECT r;
  SendMessageA(form->Tools->Handle(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(form->Tools->MouseHint({(r.left + r.right) / 2, (r.top + r.bottom) / 2}), "Open an animation");
  form->OpenTool->SetEnabled(false);
  EXPECT_FALSE(SendMessageA(form->Tools->Handle(), TB_ISBUTTONENABLED, 1, 0));

  // Speed buttons of one group: one stays down.
  EXPECT_TRUE(form->MoveBtn->Down());
  form->ZoomBtn->Click();
  EXPECT_TRUE(form->ZoomBtn->Down());
  EXPECT_FALSE(form->MoveBtn->Down());
  form->ZoomBtn->SetDown(false);  // the last one down stays down
  EXPECT_TRUE(form->ZoomBtn->Down());
  EXPECT_EQ(GetWindowLongA(form->ZoomBtn->Handle(), GWL_STYLE) & WS_TABSTOP, 0);
}

TEST_F(Controls, StatusBarRichEditAndScrollBox) {
  form->Bar->Panels(1).SetText("12,34");
  char text[32] = {};
  SendMessageA(form->Bar->Handle(), SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "12,34");
  int edges[2] = {};
  SendMessageA(form->Bar->Handle(), SB_GETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  EXPECT_EQ(edges[0], 200);
  EXPECT_EQ(edges[1], -1);

  form->Text->SetLines({"File | Open", "Open a file."});
  EXPECT_EQ(form->Text->Lines(), (std::vector<std::string>{"File | Open", "Open a file."}));
  form->Text->SetSelection(0, 11);
  form->Text->SetSelBold(true);
  EXPECT_TRUE(form->Text->SelBold());
  form->Text->SetSelection(12, 4);
  EXPECT_FALSE(form->Text->SelBold());

  // The box scrolls to reach its far child.
  EXPECT_EQ(form->Box->VertScrollBar().Range, 163);
  form->Box->SetScrollPosition(SB_VERT, 100);
  EXPECT_EQ(form->Box->VertScrollBar().Position, 100);
  EXPECT_EQ(form->Box->Controls()[0]->Top(), 50);
}

TEST_F(Controls, FormScrollBarsFollowRangeAndPosition) {
  form->SetScrollRange(SB_HORZ, 1000);
  form->SetScrollRange(SB_VERT, 200);  // shorter than the client area: no bar
  EXPECT_TRUE(GetWindowLongA(form->Handle(), GWL_STYLE) & WS_HSCROLL);
  EXPECT_FALSE(GetWindowLongA(form->Handle(), GWL_STYLE) & WS_VSCROLL);
  int scrolled = 0;
  form->OnScroll = [&](TComponent&) { ++scrolled; };
  SendMessageA(form->Handle(), WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(form->HorzScrollBar().Position, 16);  // the increment
  SendMessageA(form->Handle(), WM_HSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(form->HorzScrollBar().Position, 16 + form->ClientWidth());
  form->SetScrollPosition(SB_HORZ, 5000);  // clamped to the range less the page
  EXPECT_EQ(form->HorzScrollBar().Position, 1000 - form->ClientWidth());
  EXPECT_EQ(GetScrollPos(form->Handle(), SB_HORZ), form->HorzScrollBar().Position);
  EXPECT_EQ(scrolled, 3);
  form->SetScrollRange(SB_HORZ, 0);
  EXPECT_EQ(form->HorzScrollBar().Position, 0);
  EXPECT_FALSE(GetWindowLongA(form->Handle(), GWL_STYLE) & WS_HSCROLL);
}

TEST_F(Controls, DoubleBufferedPanelCopiesItsBufferInsideTheFrame) {
  // Two bevels of 1 and a border of 2: 4 pixels on each side.
  EXPECT_EQ(form->Frame->FrameWidth(), 4);
  EXPECT_EQ(form->Frame->Buffer.Width(), 92);
  EXPECT_EQ(form->Frame->Buffer.Height(), 52);
  form->Frame->Repaint();
  TWindowPixels pixels(form->Frame->Handle(), false);
  EXPECT_EQ(pixels.At(4, 4), 0xFF0000u);
  EXPECT_EQ(pixels.At(95, 55), 0xFF0000u);
  EXPECT_EQ(pixels.At(0, 0), RgbOf(GetSysColor(COLOR_BTNSHADOW)));  // lowered outer bevel
  EXPECT_EQ(pixels.At(99, 59), RgbOf(GetSysColor(COLOR_BTNHIGHLIGHT)));
  form->Frame->SetBounds(270, 80, 50, 40);
  EXPECT_EQ(form->Frame->Buffer.Width(), 42);
  EXPECT_EQ(form->Frame->Buffer.Height(), 32);
}

}  // namespace
