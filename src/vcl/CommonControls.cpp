#include "CommonControls.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

#include "Bitmap.h"
#include "Exceptions.h"
#include "FormReader.h"
#include "Streams.h"

namespace {

// The rich-edit library, loaded with the first rich-text box and freed at the layer's
// shut-down.
TModuleHandle RichEditLibrary;

bool Quiet(TControl& C) {
  TForm* f = C.ParentForm();
  return C.Loading() || (f && f->Loading());
}

}  // namespace

void ReleaseRichEdit() { RichEditLibrary.Reset(); }

// Track bars.

TTrackBar::TTrackBar() {
  SetTabStop(true);
  SetBounds(0, 0, 150, 45);
}

void TTrackBar::CreateParams(TCreateParams& P) {
  TControl::CreateParams(P);
  P.WindowClass = TRACKBAR_CLASSA;
  P.Style |= Orientation == TTrackBarOrientation::trVertical ? TBS_VERT : TBS_HORZ;
  P.Style |= TickStyle == TTickStyle::tsNone ? TBS_NOTICKS : TickStyle == TTickStyle::tsAuto ? TBS_AUTOTICKS : 0;
}

void TTrackBar::InitWnd() {
  HWND h = Handle();
  SendMessageA(h, TBM_SETRANGEMIN, FALSE, min_);
  SendMessageA(h, TBM_SETRANGEMAX, FALSE, max_);
  SendMessageA(h, TBM_SETPAGESIZE, 0, PageSize);
  SendMessageA(h, TBM_SETLINESIZE, 0, LineSize);
  SendMessageA(h, TBM_SETTICFREQ, static_cast<WPARAM>(Frequency), 0);
  SendMessageA(h, TBM_SETPOS, TRUE, position_);
}

void TTrackBar::SetRange(int32_t AMin, int32_t AMax) {
  min_ = AMin;
  max_ = std::max(AMin, AMax);
  if (HandleAllocated()) {
    SendMessageA(Handle(), TBM_SETRANGEMIN, FALSE, min_);
    SendMessageA(Handle(), TBM_SETRANGEMAX, TRUE, max_);
  }
  SetPosition(position_);
}

void TTrackBar::SetPosition(int32_t Value) {
  Value = std::clamp(Value, min_, max_);
  if (HandleAllocated()) SendMessageA(Handle(), TBM_SETPOS, TRUE, Value);
  if (Value == position_) return;
  position_ = Value;
  if (OnChange && !Quiet(*this)) OnChange(*this);
}

void TTrackBar::ScrollReflected(WORD Code, WORD Position) {
  auto pos = static_cast<int32_t>(SendMessageA(Handle(), TBM_GETPOS, 0, 0));
  if (pos == position_) return;
  position_ = pos;
  if (OnChange) OnChange(*this);
}

void TTrackBar::SetProperty(TFormReader& R, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (n == "Min") min_ = R.Int(P);
  else if (n == "Max") max_ = R.Int(P);
  else if (n == "Position") position_ = R.Int(P);
  else if (n == "PageSize") PageSize = R.Int(P);
  else if (n == "LineSize") LineSize = R.Int(P);
  else if (n == "Frequency") Frequency = R.Int(P);
  else if (n == "Orientation") Orientation = R.Enum<TTrackBarOrientation>(P, {"trHorizontal", "trVertical"});
  else if (n == "TickStyle") TickStyle = R.Enum<TTickStyle>(P, {"tsNone", "tsAuto", "tsManual"});
  else if (n == "OnChange") OnChange = R.Handler<TNotifyEvent>(P);
  else TControl::SetProperty(R, P);
}

// Up-down buttons.

TUpDown::TUpDown() { SetBounds(0, 0, 17, 21); }

void TUpDown::CreateParams(TCreateParams& P) {
  TControl::CreateParams(P);
  P.WindowClass = UPDOWN_CLASSA;
  P.Style |= UDS_ARROWKEYS | (Vertical ? 0 : UDS_HORZ) | (Wrap ? UDS_WRAP : 0) | (Thousands ? 0 : UDS_NOTHOUSANDS);
  if (associate_) P.Style |= UDS_SETBUDDYINT | UDS_ALIGNRIGHT;
}

void TUpDown::InitWnd() {
  HWND h = Handle();
  SendMessageA(h, UDM_SETRANGE32, static_cast<WPARAM>(Min), Max);
  UDACCEL accel{0, static_cast<UINT>(std::max(Increment, 1))};
  SendMessageA(h, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
  if (associate_) SendMessageA(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(associate_->Handle()), 0);
  SendMessageA(h, UDM_SETPOS32, 0, position_);
}

int32_t TUpDown::Position() {
  if (HandleAllocated()) position_ = static_cast<int32_t>(SendMessageA(Handle(), UDM_GETPOS32, 0, 0));
  return position_;
}

void TUpDown::SetPosition(int32_t Value) {
  position_ = std::clamp(Value, std::min(Min, Max), std::max(Min, Max));
  if (HandleAllocated()) SendMessageA(Handle(), UDM_SETPOS32, 0, position_);
}

void TUpDown::SetAssociate(TControl* Value) {
  associate_ = Value;
  if (Value) {
    FreeNotification(*Value);
    if (HandleAllocated()) SendMessageA(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Value->Handle()), 0);
  }
}

void TUpDown::NotifyReflected(NMHDR& Header, LRESULT& Result) {
  if (Header.code != UDN_DELTAPOS) return;
  bool allow = true;
  if (OnChanging) OnChanging(*this, allow);
  Result = allow ? 0 : 1;
}

void TUpDown::ScrollReflected(WORD Code, WORD Position) {
  if (Code != SB_THUMBPOSITION) return;
  int32_t old = position_;
  int32_t now = this->Position();
  if (OnClick && now != old) OnClick(*this, now > old ? TUDBtnType::btNext : TUDBtnType::btPrev);
}

void TUpDown::Notification(TComponent& Gone) {
  TControl::Notification(Gone);
  if (&Gone == associate_) associate_ = nullptr;
}

void TUpDown::SetProperty(TFormReader& R, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (n == "Min") Min = R.Int(P);
  else if (n == "Max") Max = R.Int(P);
  else if (n == "Increment") Increment = R.Int(P);
  else if (n == "Position") position_ = R.Int(P);
  else if (n == "Wrap") Wrap = R.Bool(P);
  else if (n == "Thousands") Thousands = R.Bool(P);
  else if (n == "Orientation") Vertical = R.Enum(P, {"udHorizontal", "udVertical"}) == 1;
  else if (n == "Associate") R.Reference<TControl>(P, [this](TControl& c) { SetAssociate(&c); });
  else if (n == "OnClick") OnClick = R.Handler<TUDClickEvent>(P);
  else if (n == "OnChanging") OnChanging = R.Handler<TUDChangingEvent>(P);
  else TControl::SetProperty(R, P);
}

// Status bars.

void TStatusPanel::SetText(const std::string& Value) {
  text_ = Value;
  if (bar_) bar_->UpdateText(*this);
}

void TStatusPanel::SetWidth(int32_t Value) {
  width_ = std::max(Value, 0);
  if (bar_) bar_->UpdateParts();
}

void TStatusPanel::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Text") text_ = R.String(P);
  else if (P.Name == "Width") width_ = std::max(R.Int(P), 0);
  else if (P.Name == "Bevel") Bevel = R.Enum<TStatusPanelBevel>(P, {"pbLowered", "pbNone", "pbRaised"});
  else TComponent::SetProperty(R, P);
}

TStatusBar::TStatusBar() {
  SetAlign(TAlign::alBottom);
  SetBounds(0, 0, 100, 19);
}

TStatusBar::~TStatusBar() {
  for (TStatusPanel* p : panels_) p->bar_ = nullptr;
}

void TStatusBar::CreateParams(TCreateParams& P) {
  TControl::CreateParams(P);
  P.WindowClass = STATUSCLASSNAMEA;
  P.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | (SizeGrip ? SBARS_SIZEGRIP : 0);
}

void TStatusBar::InitWnd() {
  UpdateParts();
  for (TStatusPanel* p : panels_) UpdateText(*p);
}

TStatusPanel& TStatusBar::AddPanel(int32_t Width) {
  TComponent& owner = Owner() ? *Owner() : static_cast<TComponent&>(*this);
  TStatusPanel& p = owner.Create<TStatusPanel>();
  p.width_ = Width;
  AttachPanel(p);
  return p;
}

void TStatusBar::AttachPanel(TStatusPanel& Panel) {
  Panel.bar_ = this;
  panels_.push_back(&Panel);
  FreeNotification(Panel);
  UpdateParts();
  UpdateText(Panel);
}

void TStatusBar::AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) {
  auto* p = dynamic_cast<TStatusPanel*>(&Child);
  if (!p) return TControl::AddChild(Reader, Child, Description);
  AttachPanel(*p);
}

void TStatusBar::UpdateParts() {
  if (!HandleAllocated() || panels_.empty()) return;
  // Each part ends where the panels up to it end; the last one reaches the bar's end.
  std::vector<int> edges;
  int edge = 0;
  for (size_t i = 0; i + 1 < panels_.size(); ++i) edges.push_back(edge += panels_[i]->width_);
  edges.push_back(-1);
  SendMessageA(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void TStatusBar::UpdateText(const TStatusPanel& Panel) {
  if (!HandleAllocated()) return;
  auto it = std::find(panels_.begin(), panels_.end(), &Panel);
  if (it == panels_.end()) return;
  WPARAM part = static_cast<WPARAM>(it - panels_.begin());
  if (Panel.Bevel == TStatusPanelBevel::pbNone) part |= SBT_NOBORDERS;
  if (Panel.Bevel == TStatusPanelBevel::pbRaised) part |= SBT_POPOUT;
  SendMessageA(Handle(), SB_SETTEXTA, part, reinterpret_cast<LPARAM>(Panel.text_.c_str()));
}

void TStatusBar::Notification(TComponent& Gone) {
  TControl::Notification(Gone);
  std::erase(panels_, &Gone);
}

void TStatusBar::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "SizeGrip")
    SizeGrip = R.Bool(P);
  else
    TControl::SetProperty(R, P);
}

// Image lists.

HIMAGELIST TImageList::Handle() {
  if (!handle_) {
    if (!ResourceName.empty())
      handle_.Reset(ImageList_LoadImageA(GetModuleHandleA(nullptr), ResourceName.c_str(), Width, 0, CLR_DEFAULT,
                                         IMAGE_BITMAP, LR_CREATEDIBSECTION));
    if (!handle_) handle_.Reset(ImageList_Create(Width, Height, ILC_COLOR24 | ILC_MASK, 0, 4));
  }
  return handle_.Get();
}

void TImageList::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Width") Width = R.Int(P);
  else if (P.Name == "Height") Height = R.Int(P);
  else if (P.Name == "Bitmap") ResourceName = R.String(P);
  else TComponent::SetProperty(R, P);
}

// Tool bars.

void TToolButton::SetEnabled(bool Value) {
  enabled_ = Value;
  if (bar_) bar_->UpdateState(*this);
}

void TToolButton::SetDown(bool Value) {
  down_ = Value;
  if (bar_) bar_->UpdateState(*this);
}

void TToolButton::ActionChanged(TAction& A) {
  Hint = A.Hint();
  enabled_ = A.Enabled();
  down_ = A.Checked();
  if (bar_) bar_->UpdateState(*this);
}

void TToolButton::Notification(TComponent& Gone) {
  TComponent::Notification(Gone);
  ActionGone(Gone);
}

void TToolButton::Click() {
  if (enabled_) ClickOrExecute(*this, OnClick);
}

void TToolButton::SetProperty(TFormReader& R, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (n == "Style") Style = R.Enum<TToolButtonStyle>(P, {"tbsButton", "tbsCheck", "tbsSeparator", "tbsDivider"});
  else if (n == "ImageIndex") ImageIndex = R.Int(P);
  else if (n == "Grouped") Grouped = R.Bool(P);
  else if (n == "Hint") Hint = R.String(P);
  else if (n == "Enabled") enabled_ = R.Bool(P);
  else if (n == "Down") down_ = R.Bool(P);
  else if (n == "Action") R.Reference<TAction>(P, [this](TAction& a) { SetAction(&a); });
  else if (n == "OnClick") OnClick = R.Handler<TNotifyEvent>(P);
  else TComponent::SetProperty(R, P);
}

TToolBar::TToolBar() {
  SetAlign(TAlign::alTop);
  SetBounds(0, 0, 100, 29);
}

TToolBar::~TToolBar() {
  for (TToolButton* b : buttons_) b->bar_ = nullptr;
}

void TToolBar::CreateParams(TCreateParams& P) {
  TControl::CreateParams(P);
  P.WindowClass = TOOLBARCLASSNAMEA;
  P.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_TOOLTIPS | (Flat ? TBSTYLE_FLAT : 0);
}

void TToolBar::InitWnd() {
  HWND h = Handle();
  SendMessageA(h, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  if (Images) SendMessageA(h, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Images->Handle()));
  SendMessageA(h, TB_SETBUTTONSIZE, 0, MAKELPARAM(ButtonWidth, ButtonHeight));
  for (TToolButton* b : buttons_) InsertButton(*b);
}

void TToolBar::AddButton(TToolButton& Button) {
  Button.bar_ = this;
  Button.id_ = nextId_++;
  buttons_.push_back(&Button);
  FreeNotification(Button);
  if (HandleAllocated()) InsertButton(Button);
}

void TToolBar::InsertButton(TToolButton& B) {
  TBBUTTON tb{};
  bool separator = B.Style == TToolButtonStyle::tbsSeparator || B.Style == TToolButtonStyle::tbsDivider;
  tb.iBitmap = separator ? 6 : B.ImageIndex;
  tb.idCommand = B.id_;
  tb.fsState = static_cast<BYTE>((B.enabled_ ? TBSTATE_ENABLED : 0) | (B.down_ ? TBSTATE_CHECKED : 0));
  tb.fsStyle = static_cast<BYTE>(separator ? BTNS_SEP : B.Style == TToolButtonStyle::tbsCheck ? BTNS_CHECK : BTNS_BUTTON);
  if (B.Grouped && B.Style == TToolButtonStyle::tbsCheck) tb.fsStyle |= BTNS_GROUP;
  tb.iString = -1;
  SendMessageA(Handle(), TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&tb));
}

void TToolBar::UpdateState(TToolButton& B) {
  if (!HandleAllocated()) return;
  SendMessageA(Handle(), TB_ENABLEBUTTON, static_cast<WPARAM>(B.id_), MAKELPARAM(B.enabled_, 0));
  SendMessageA(Handle(), TB_CHECKBUTTON, static_cast<WPARAM>(B.id_), MAKELPARAM(B.down_, 0));
}

TToolButton* TToolBar::ButtonById(int32_t Id) {
  for (TToolButton* b : buttons_)
    if (b->id_ == Id) return b;
  return nullptr;
}

void TToolBar::CommandReflected(WORD Id, WORD Code) {
  if (TToolButton* b = ButtonById(Id)) {
    if (b->Style == TToolButtonStyle::tbsCheck)
      b->down_ = SendMessageA(Handle(), TB_ISBUTTONCHECKED, Id, 0) != 0;
    b->Click();
  }
}

bool TToolBar::ForeignNotify(NMHDR& Header, LRESULT& Result) {
  if (Header.code != TTN_GETDISPINFOA || !HandleAllocated() ||
      Header.hwndFrom != reinterpret_cast<HWND>(SendMessageA(Handle(), TB_GETTOOLTIPS, 0, 0)))
    return false;
  auto& info = reinterpret_cast<NMTTDISPINFOA&>(Header);
  TToolButton* b = ButtonById(static_cast<int32_t>(Header.idFrom));
  if (!b || !ShowHint) return false;
  tips_.assign(1, GetShortHint(b->Hint));
  info.lpszText = tips_[0].data();
  return true;
}

std::string TToolBar::MouseHint(POINT P) {
  auto index = static_cast<int>(SendMessageA(Handle(), TB_HITTEST, 0, reinterpret_cast<LPARAM>(&P)));
  if (index >= 0 && index < static_cast<int>(buttons_.size()) && !buttons_[index]->Hint.empty())
    return GetLongHint(buttons_[index]->Hint);
  return TControl::MouseHint(P);
}

void TToolBar::Notification(TComponent& Gone) {
  TControl::Notification(Gone);
  if (&Gone == Images) Images = nullptr;
  std::erase(buttons_, &Gone);
}

void TToolBar::AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) {
  auto* b = dynamic_cast<TToolButton*>(&Child);
  if (!b) return TControl::AddChild(Reader, Child, Description);
  AddButton(*b);
}

void TToolBar::SetProperty(TFormReader& R, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (n == "Flat") Flat = R.Bool(P);
  else if (n == "ButtonWidth") ButtonWidth = R.Int(P);
  else if (n == "ButtonHeight") ButtonHeight = R.Int(P);
  else if (n == "Images")
    R.Reference<TImageList>(P, [this](TImageList& l) {
      Images = &l;
      FreeNotification(l);
    });
  else TControl::SetProperty(R, P);
}

// Speed buttons.

TSpeedButton::TSpeedButton() {
  SetBounds(0, 0, 23, 22);
  SetParentColor(true);
}

void TSpeedButton::CreateParams(TCreateParams& P) {
  TCustomControl::CreateParams(P);
  P.Style &= ~WS_TABSTOP;
}

void TSpeedButton::SetGlyph(const std::string& ResourceName) {
  glyph_.Reset(static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), ResourceName.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!glyph_) throw Exception("Bitmap resource " + ResourceName + " not found");
  Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
  if (Value == down_) return;
  if (!Value && GroupIndex != 0 && !AllowAllUp) {
    // The last one down in its group stays down, unless another goes down.
    bool other = false;
    if (Parent())
      for (TControl* c : Parent()->Controls())
        if (auto* s = dynamic_cast<TSpeedButton*>(c); s && s != this && s->GroupIndex == GroupIndex && s->down_) other = true;
    if (!other) return;
  }
  down_ = Value;
  if (Value && GroupIndex != 0 && Parent())
    for (TControl* c : Parent()->Controls())
      if (auto* s = dynamic_cast<TSpeedButton*>(c); s && s != this && s->GroupIndex == GroupIndex && s->down_) {
        s->down_ = false;
        s->Invalidate();
      }
  Invalidate();
}

void TSpeedButton::Click() {
  if (GroupIndex != 0) SetDown(AllowAllUp ? !down_ : true);
  TCustomControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == TMouseButton::mbLeft && Enabled()) {
    pressed_ = true;
    Invalidate();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == TMouseButton::mbLeft) {
    pressed_ = false;
    Invalidate();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (!hot_) {
    hot_ = true;
    TRACKMOUSEEVENT t{};
    t.cbSize = sizeof t;
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = Handle();
    TrackMouseEvent(&t);
    if (Flat) Invalidate();
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TSpeedButton::WndProc(TMessage& M) {
  if (M.Msg == WM_MOUSELEAVE) {
    hot_ = false;
    if (Flat) Invalidate();
  }
  if (M.Msg == WM_ENABLE) Invalidate();  // the glyph is drawn differently when disabled
  TCustomControl::WndProc(M);
}

void TSpeedButton::Paint() {
  RECT r = ClientRect();
  HDC dc = Canvas.Handle();
  bool sunk = down_ || pressed_;
  if (!Flat || hot_ || sunk) DrawEdge(dc, &r, sunk ? EDGE_SUNKEN : (Flat ? BDR_RAISEDINNER : EDGE_RAISED), BF_RECT);
  if (glyph_) {
    BITMAP bm{};
    GetObjectA(glyph_.Get(), sizeof bm, &bm);
    TMemoryDC mem;
    mem.SelectBitmap(glyph_.Get());
    int x = (r.right - bm.bmWidth) / 2 + (sunk ? 1 : 0), y = (r.bottom - bm.bmHeight) / 2 + (sunk ? 1 : 0);
    COLORREF transparent = GetPixel(mem.Get(), 0, bm.bmHeight - 1);
    if (Enabled()) {
      TransparentBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem.Get(), 0, 0, bm.bmWidth, bm.bmHeight, transparent);
    } else {
      // Disabled: every pixel that is not ground in the shadow colour (the system's
      // disabled drawing of bitmaps shows nothing of these glyphs under Wine).
      TBitmap grey(bm.bmWidth, bm.bmHeight, pf24bit);
      BitBlt(grey.Canvas(), 0, 0, bm.bmWidth, bm.bmHeight, mem.Get(), 0, 0, SRCCOPY);
      const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
      const uint8_t ground[3] = {GetBValue(transparent), GetGValue(transparent), GetRValue(transparent)};
      const uint8_t ink[3] = {GetBValue(shadow), GetGValue(shadow), GetRValue(shadow)};
      for (int32_t row = 0; row < grey.Height(); ++row) {
        uint8_t* p = grey.ScanLine(row);
        for (int32_t col = 0; col < grey.Width(); ++col, p += 3)
          if (std::memcmp(p, ground, 3) != 0) std::memcpy(p, ink, 3);
      }
      TransparentBlt(dc, x, y, bm.bmWidth, bm.bmHeight, grey.Canvas(), 0, 0, bm.bmWidth, bm.bmHeight, transparent);
    }
  }
  std::string text = Caption();
  if (!text.empty()) {
    TSelectObject font(dc, Font().Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Enabled() ? Font().Color() : clGrayText));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  TCustomControl::Paint();
}

void TSpeedButton::SetProperty(TFormReader& R, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (n == "Flat") Flat = R.Bool(P);
  else if (n == "GroupIndex") GroupIndex = R.Int(P);
  else if (n == "AllowAllUp") AllowAllUp = R.Bool(P);
  else if (n == "Down") down_ = R.Bool(P);
  else if (n == "Glyph") {
    try {
      SetGlyph(R.String(P));
    } catch (const Exception& e) {
      R.Fail(P, e.Message);
    }
  } else TCustomControl::SetProperty(R, P);
}

// Scroll boxes.

TScrollBox::TScrollBox() {
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TScrollBox::CreateParams(TCreateParams& P) {
  TScrollingControl::CreateParams(P);
  P.Style |= WS_CLIPCHILDREN;
  P.ExStyle |= WS_EX_CONTROLPARENT | (BorderSingle ? WS_EX_CLIENTEDGE : 0);
}

void TScrollBox::RecalcRange() {
  // The children's extent measured in the scrolled area.
  int32_t right = 0, bottom = 0;
  for (TControl* c : Controls()) {
    if (!c->Visible()) continue;
    right = std::max(right, c->Left() + c->Width() + HorzScrollBar().Position);
    bottom = std::max(bottom, c->Top() + c->Height() + VertScrollBar().Position);
  }
  SetScrollRange(SB_HORZ, right);
  SetScrollRange(SB_VERT, bottom);
}

void TScrollBox::Resize() {
  TScrollingControl::Resize();
  RecalcRange();
}

void TScrollBox::WndProc(TMessage& M) {
  TScrollingControl::WndProc(M);
  if (M.Msg == WM_PARENTNOTIFY && LOWORD(M.WParam) == WM_CREATE) RecalcRange();
}

void TScrollBox::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "BorderStyle")
    BorderSingle = R.Enum(P, {"bsNone", "bsSingle"}) == 1;
  else
    TScrollingControl::SetProperty(R, P);
}

// Rich-text boxes.

TRichEdit::TRichEdit() {
  SetTabStop(true);
  SetColor(clWindow);
}

void TRichEdit::CreateParams(TCreateParams& P) {
  if (!RichEditLibrary) {
    RichEditLibrary.Reset(LoadLibraryA("riched20.dll"));
    if (!RichEditLibrary) throw Exception("Cannot load the rich-text library: " + LastErrorMessage());
  }
  TControl::CreateParams(P);
  P.WindowClass = RICHEDIT_CLASSA;
  P.Style |= ES_MULTILINE | ES_AUTOVSCROLL | (ReadOnly ? ES_READONLY : 0) | (WordWrap ? 0 : ES_AUTOHSCROLL);
  if (ScrollBars == TScrollStyle::ssVertical || ScrollBars == TScrollStyle::ssBoth) P.Style |= WS_VSCROLL;
  if (ScrollBars == TScrollStyle::ssHorizontal || ScrollBars == TScrollStyle::ssBoth) P.Style |= WS_HSCROLL;
  P.ExStyle |= WS_EX_CLIENTEDGE;
}

void TRichEdit::InitWnd() {
  HWND h = Handle();
  SendMessageA(h, EM_SETTEXTMODE, PlainText ? TM_PLAINTEXT : TM_RICHTEXT, 0);
  SendMessageA(h, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
}

void TRichEdit::SetLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (size_t i = 0; i < Lines.size(); ++i) text += (i ? "\r\n" : "") + Lines[i];
  SetCaption(text);
}

std::vector<std::string> TRichEdit::Lines() {
  std::vector<std::string> out;
  std::string text = Caption(), line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      out.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty() || !text.empty()) out.push_back(line);
  return out;
}

void TRichEdit::SetSelection(int32_t Start, int32_t Length) {
  CHARRANGE r{Start, Length < 0 ? -1 : Start + Length};
  SendMessageA(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
}

void TRichEdit::SetSelBold(bool Bold) {
  CHARFORMAT2A f{};
  f.cbSize = sizeof f;
  f.dwMask = CFM_BOLD;
  f.dwEffects = Bold ? CFE_BOLD : 0;
  SendMessageA(Handle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&f));
}

bool TRichEdit::SelBold() {
  CHARFORMAT2A f{};
  f.cbSize = sizeof f;
  f.dwMask = CFM_BOLD;
  SendMessageA(Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&f));
  return (f.dwEffects & CFE_BOLD) != 0;
}

void TRichEdit::SetProperty(TFormReader& R, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (n == "ReadOnly") ReadOnly = R.Bool(P);
  else if (n == "WordWrap") WordWrap = R.Bool(P);
  else if (n == "PlainText") PlainText = R.Bool(P);
  else if (n == "ScrollBars") ScrollBars = R.Enum<TScrollStyle>(P, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
  else if (n == "Lines") SetLines(R.Strings(P));
  else TControl::SetProperty(R, P);
}

void RegisterCommonControls() {
  RegisterComponentClass<TTrackBar>("TTrackBar");
  RegisterComponentClass<TUpDown>("TUpDown");
  RegisterComponentClass<TStatusBar>("TStatusBar");
  RegisterComponentClass<TStatusPanel>("TStatusPanel");
  RegisterComponentClass<TImageList>("TImageList");
  RegisterComponentClass<TToolBar>("TToolBar");
  RegisterComponentClass<TToolButton>("TToolButton");
  RegisterComponentClass<TSpeedButton>("TSpeedButton");
  RegisterComponentClass<TScrollBox>("TScrollBox");
  RegisterComponentClass<TRichEdit>("TRichEdit");
}
