#include "Forms.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "Actions.h"
#include "Exceptions.h"
#include "FormReader.h"
#include "Menus.h"
#include "StdControls.h"
#include "Streams.h"
#include "Threads.h"

namespace {

// Created by VclStartup, freed by VclShutdown.
TApplication* TheApplication = nullptr;
TScreen* TheScreen = nullptr;

constexpr UINT WM_APP_RELEASE = WM_APP + 0x100;
constexpr UINT MDIFirstChildId = 0xFF00;

void ForEachControl(TControl& Root, const std::function<void(TControl&)>& Fn) {
  for (TControl* c : Root.Controls()) {
    Fn(*c);
    ForEachControl(*c, Fn);
  }
}

// The form of the nearest control of ours at or above Window.
TForm* FormOfWindow(HWND Window) {
  for (HWND h = Window; h; h = GetParent(h))
    if (TControl* c = TControl::FromHandle(h)) return c->ParentForm();
  return nullptr;
}

TShortCut ShortCutOfKey(WPARAM Key) {
  if (Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU || Key > 0xFF) return scNone;
  TShiftState s = KeyboardShiftState();
  TShortCut modifiers = static_cast<TShortCut>((s & ssShift ? scShift : 0) | (s & ssCtrl ? scCtrl : 0) |
                                               (s & ssAlt ? scAlt : 0));
  return MakeShortCut(static_cast<uint8_t>(Key), modifiers);
}

}  // namespace

bool VclStarted() { return TheApplication != nullptr; }

TApplication& Application() {
  if (!TheApplication) throw Exception("The window layer has not been started");
  return *TheApplication;
}

TScreen& Screen() {
  if (!TheScreen) throw Exception("The window layer has not been started");
  return *TheScreen;
}

NONCLIENTMETRICSA NonClientMetrics() {
  NONCLIENTMETRICSA m{};
  m.cbSize = sizeof m;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
  return m;
}

// Scrolling.

void TScrollingControl::SetScrollRange(int Bar, int32_t Range) {
  Info(Bar).Range = std::max(Range, 0);
  UpdateScrollBars();
}

void TScrollingControl::SetScrollVisible(int Bar, bool Visible) {
  Info(Bar).Visible = Visible;
  UpdateScrollBars();
}

void TScrollingControl::SetScrollPosition(int Bar, int32_t Position) {
  TControlScrollBar& s = Info(Bar);
  int32_t page = Bar == SB_HORZ ? ClientWidth() : ClientHeight();
  int32_t pos = std::clamp(Position, 0, std::max(0, s.Range - page));
  if (!s.Visible) pos = 0;
  if (pos == s.Position) return;
  int32_t delta = s.Position - pos;
  s.Position = pos;
  if (HandleAllocated()) {
    SetScrollPos(Handle(), Bar, pos, TRUE);
    ScrollWindowEx(Handle(), Bar == SB_HORZ ? delta : 0, Bar == SB_VERT ? delta : 0, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  }
  if (OnScroll) OnScroll(*this);
}

void TScrollingControl::UpdateScrollBars() {
  if (!HandleAllocated() || updating_) return;
  updating_ = true;
  // Which bars are needed is decided on the client area without the bars that show now,
  // or a bar would keep itself by the room it takes. Showing one bar narrows the room for
  // the other: two passes settle it.
  const LONG style = GetWindowLongA(Handle(), GWL_STYLE);
  const int32_t barW = GetSystemMetrics(SM_CXVSCROLL), barH = GetSystemMetrics(SM_CYHSCROLL);
  const int32_t fullW = ClientWidth() + (style & WS_VSCROLL ? barW : 0);
  const int32_t fullH = ClientHeight() + (style & WS_HSCROLL ? barH : 0);
  const TControlScrollBar &h = Info(SB_HORZ), &v = Info(SB_VERT);
  bool showH = false, showV = false;
  for (int pass = 0; pass < 2; ++pass) {
    showH = h.Visible && h.Range > fullW - (showV ? barW : 0);
    showV = v.Visible && v.Range > fullH - (showH ? barH : 0);
  }
  for (int bar : {SB_HORZ, SB_VERT}) {
    const TControlScrollBar& s = Info(bar);
    const bool show = bar == SB_HORZ ? showH : showV;
    const int32_t page = bar == SB_HORZ ? fullW - (showV ? barW : 0) : fullH - (showH ? barH : 0);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = std::max(s.Range - 1, 0);
    si.nPage = static_cast<UINT>(std::max(page, 0));
    si.nPos = s.Position;
    if (show) SetScrollInfo(Handle(), bar, &si, TRUE);
    ShowScrollBar(Handle(), bar, show);
  }
  updating_ = false;
  for (int bar : {SB_HORZ, SB_VERT}) SetScrollPosition(bar, Info(bar).Position);
}

void TScrollingControl::Scroll(int Bar, WORD Code) {
  TControlScrollBar& s = Info(Bar);
  int32_t page = Bar == SB_HORZ ? ClientWidth() : ClientHeight();
  int32_t pos = s.Position;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_TRACKPOS;
  switch (Code) {
    case SB_LINEUP: pos -= s.Increment; break;
    case SB_LINEDOWN: pos += s.Increment; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = s.Range; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      if (Code == SB_THUMBTRACK && !s.Tracking) return;
      GetScrollInfo(Handle(), Bar, &si);
      pos = si.nTrackPos;
      break;
    default: return;
  }
  SetScrollPosition(Bar, pos);
}

void TScrollingControl::WndProc(TMessage& M) {
  if ((M.Msg == WM_HSCROLL || M.Msg == WM_VSCROLL) && M.LParam == 0) {
    Scroll(M.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(M.WParam));
    return;
  }
  TCustomControl::WndProc(M);
}

void TScrollingControl::InitWnd() {
  TCustomControl::InitWnd();
  UpdateScrollBars();
}

void TScrollingControl::Resize() {
  UpdateScrollBars();
  TCustomControl::Resize();
}

void TScrollingControl::SetProperty(TFormReader& R, const TFormProperty& P) {
  int bar = P.Name.starts_with("HorzScrollBar.") ? SB_HORZ : P.Name.starts_with("VertScrollBar.") ? SB_VERT : -1;
  if (bar < 0) return TCustomControl::SetProperty(R, P);
  std::string field = P.Name.substr(P.Name.find('.') + 1);
  TControlScrollBar& s = Info(bar);
  if (field == "Range") s.Range = std::max(R.Int(P), 0);
  else if (field == "Position") s.Position = std::max(R.Int(P), 0);
  else if (field == "Increment") s.Increment = R.Int(P);
  else if (field == "Tracking") s.Tracking = R.Bool(P);
  else if (field == "Visible") s.Visible = R.Bool(P);
  else R.UnknownProperty(*this, P);
}

// Forms.

TForm::TForm() {
  visible_ = false;
  Screen().AddForm(*this);
}

TForm::~TForm() {
  if (TheScreen) TheScreen->RemoveForm(*this);
}

void TForm::BeforeDestruction() {
  if (OnDestroy) OnDestroy(*this);
  if (formStyle_ == TFormStyle::fsMDIChild && hwnd_) {
    HWND client = GetParent(hwnd_);
    SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd_), 0);
  }
  TScrollingControl::BeforeDestruction();
}

void TForm::LoadFromDescription() {
  std::string source = FormResourceName(::ClassNameOf(*this));
  std::string text = LoadFormResource(source);
  if (text.empty()) throw EFormDescError(source, 0, "not found");
  Build(text, source);
}

void TForm::LoadFromText(std::string_view Text, const std::string& Source) { Build(Text, Source); }

void TForm::Build(std::string_view Text, const std::string& Source) {
  TFormObject root;
  try {
    root = ParseFormDesc(Text);
  } catch (const EFormDescError& e) {
    throw EFormDescError(Source, e.Line, e.Detail);
  }
  TFormReader reader(*this, Source);
  if (root.ClassName != ::ClassNameOf(*this))
    reader.Fail(root.Line, "the description is of class " + root.ClassName + ", not " + ::ClassNameOf(*this));
  // No resize, show or change events until the creation event has run.
  SetLoading(true);
  struct TLoading {
    TForm& Form;
    ~TLoading() { Form.SetLoading(false); }
  } loading{*this};
  reader.Build(root);
  for (const TFieldBinding& b : fieldBindings_) {
    TComponent* c = FindComponent(b.Name);
    if (!c) reader.Fail(0, "the description has no component " + b.Name);
    if (!b.Assign(*c)) reader.Fail(0, b.Name + " is not a " + b.ClassName);
  }
  Handle();
  DoCreate();
  SetLoading(false);
  if (formStyle_ == TFormStyle::fsMDIChild || visible_) Show();
}

void TForm::FinishCreate() { DoCreate(); }

void TForm::DoCreate() {
  if (OnCreate) OnCreate(*this);
}
void TForm::DoShow() {
  if (OnShow) OnShow(*this);
}
void TForm::DoHide() {
  if (OnHide) OnHide(*this);
}
void TForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(*this, Action);
}

void TForm::Resize() {
  TBounds rest = AlignChildren();
  if (client_) MoveWindow(client_, rest.Left, rest.Top, rest.Width, rest.Height, TRUE);
  UpdateScrollBars();
  if (OnResize && !Loading()) OnResize(*this);
}

TBounds TForm::AlignArea() { return {0, 0, ClientWidth(), ClientHeight()}; }

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  borderStyle_ = Value;
  RecreateFrame();
}

void TForm::SetBorderIcons(TBorderIcons Value) {
  borderIcons_ = Value;
  RecreateFrame();
}

void TForm::RecreateFrame() {
  if (!hwnd_) return;
  TCreateParams p;
  CreateParams(p);
  SetWindowLongPtrA(hwnd_, GWL_STYLE, (GetWindowLongPtrA(hwnd_, GWL_STYLE) & WS_VISIBLE) | (p.Style & ~WS_VISIBLE));
  SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, p.ExStyle);
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TForm::SetFormStyle(TFormStyle Value) {
  if (hwnd_) throw Exception("The form style cannot change after the window is made");
  formStyle_ = Value;
}

void TForm::SetMenu(TMainMenu* Value) {
  if (menu_ == Value) return;
  menu_ = Value;
  if (Value) {
    FreeNotification(*Value);
    Value->SetWindow(this);
  }
  if (hwnd_ && formStyle_ != TFormStyle::fsMDIChild) ::SetMenu(hwnd_, Value ? Value->Handle() : nullptr);
}

void TForm::SetClientSize(int32_t AWidth, int32_t AHeight) {
  if (!hwnd_) {
    hasClientSize_ = true;
    clientWidth_ = AWidth;
    clientHeight_ = AHeight;
    return;
  }
  TScrollingControl::SetClientSize(AWidth, AHeight);
}

int32_t TForm::ClientWidth() { return !hwnd_ && hasClientSize_ ? clientWidth_ : TScrollingControl::ClientWidth(); }
int32_t TForm::ClientHeight() { return !hwnd_ && hasClientSize_ ? clientHeight_ : TScrollingControl::ClientHeight(); }

void TForm::CreateParams(TCreateParams& P) {
  TScrollingControl::CreateParams(P);
  P.ClassStyle = CS_DBLCLKS;
  P.Style = WS_CLIPCHILDREN;
  P.ExStyle = 0;
  P.Menu = nullptr;
  P.ParentWindow = nullptr;
  using enum TFormBorderStyle;
  switch (borderStyle_) {
    case bsNone: P.Style |= WS_POPUP; break;
    case bsSingle: P.Style |= WS_CAPTION; break;
    case bsSizeable: P.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      P.Style |= WS_CAPTION;
      P.ExStyle |= WS_EX_DLGMODALFRAME;
      break;
    case bsToolWindow:
      P.Style |= WS_CAPTION;
      P.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      P.Style |= WS_CAPTION | WS_THICKFRAME;
      P.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  if (borderStyle_ != bsNone) {
    if (borderIcons_ & biSystemMenu) P.Style |= WS_SYSMENU;
    bool framed = borderStyle_ == bsSingle || borderStyle_ == bsSizeable;
    if (framed && (borderIcons_ & biMinimize)) P.Style |= WS_MINIMIZEBOX;
    if (framed && (borderIcons_ & biMaximize)) P.Style |= WS_MAXIMIZEBOX;
    if ((borderIcons_ & biHelp) && (borderStyle_ == bsDialog || !(borderIcons_ & (biMinimize | biMaximize))))
      P.ExStyle |= WS_EX_CONTEXTHELP;
  }
  if (formStyle_ == TFormStyle::fsStayOnTop) P.ExStyle |= WS_EX_TOPMOST;
  if (formStyle_ == TFormStyle::fsMDIChild) {
    TForm* main = Application().MainForm();
    if (!main || main == this || !main->ClientHandle())
      throw Exception("Cannot create form. No MDI forms are currently active");
    P.Style |= WS_CHILD | WS_CLIPSIBLINGS;
    P.ExStyle |= WS_EX_MDICHILD;
    P.ParentWindow = main->ClientHandle();
  } else {
    TForm* main = Application().MainForm();
    if (main && main != this && main->HandleAllocated()) P.ParentWindow = main->Handle();
    if (menu_) P.Menu = menu_->Handle();
  }
  int32_t w = Width(), h = Height();
  if (hasClientSize_) {
    RECT r{0, 0, clientWidth_, clientHeight_};
    AdjustWindowRectEx(&r, P.Style, P.Menu != nullptr, P.ExStyle);
    w = r.right - r.left;
    h = r.bottom - r.top;
  }
  P.Width = w;
  P.Height = h;
  if (Position == TPosition::poDefault || Position == TPosition::poDefaultPosOnly) P.X = P.Y = CW_USEDEFAULT;
  if (Position == TPosition::poDefault || Position == TPosition::poDefaultSizeOnly) P.Width = P.Height = CW_USEDEFAULT;
  if (P.X == CW_USEDEFAULT && P.Width != CW_USEDEFAULT && !(P.Style & WS_CHILD)) P.Y = CW_USEDEFAULT;
}

void TForm::CreateWnd() {
  TScrollingControl::CreateWnd();
  hasClientSize_ = false;
  HICON icon = Icon ? Icon : Application().Icon;
  if (icon) {
    SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  Resize();
}

void TForm::InitWnd() {
  TScrollingControl::InitWnd();
  if (formStyle_ == TFormStyle::fsMDIForm) {
    CLIENTCREATESTRUCT ccs{WindowMenu ? WindowMenu->SubmenuHandle() : nullptr, MDIFirstChildId};
    client_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                              WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, ClientWidth(),
                              ClientHeight(), hwnd_, nullptr, GetModuleHandleA(nullptr), &ccs);
    if (!client_) throw Exception("Cannot create the MDI client: " + LastErrorMessage());
  }
}

void TForm::DefaultHandler(TMessage& M) {
  if (formStyle_ == TFormStyle::fsMDIForm && hwnd_)
    M.Result = DefFrameProcA(hwnd_, client_, M.Msg, M.WParam, M.LParam);
  else if (formStyle_ == TFormStyle::fsMDIChild && hwnd_)
    M.Result = DefMDIChildProcA(hwnd_, M.Msg, M.WParam, M.LParam);
  else
    TScrollingControl::DefaultHandler(M);
}

// Showing and closing.

void TForm::PlaceOnShow() {
  if (formStyle_ == TFormStyle::fsMDIChild) return;
  TForm* relative = nullptr;
  if (Position == TPosition::poMainFormCenter || Position == TPosition::poOwnerFormCenter) {
    relative = Application().MainForm();
    if (relative == this || (relative && !relative->HandleAllocated())) relative = nullptr;
  }
  bool centre = Position == TPosition::poScreenCenter || Position == TPosition::poDesktopCenter || relative ||
                Position == TPosition::poMainFormCenter || Position == TPosition::poOwnerFormCenter;
  if (!centre) return;
  RECT area{0, 0, Screen().Width(), Screen().Height()};
  if (relative) GetWindowRect(relative->Handle(), &area);
  int32_t x = area.left + (area.right - area.left - Width()) / 2;
  int32_t y = area.top + (area.bottom - area.top - Height()) / 2;
  SetBounds(std::max(x, 0), std::max(y, 0), Width(), Height());
}

void TForm::Show() {
  Handle();
  visible_ = true;
  PlaceOnShow();
  if (formStyle_ == TFormStyle::fsMDIChild) {
    ShowWindow(hwnd_, windowState_ == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    SendMessageA(GetParent(hwnd_), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd_), 0);
    return;
  }
  int cmd = windowState_ == TWindowState::wsMaximized   ? SW_SHOWMAXIMIZED
            : windowState_ == TWindowState::wsMinimized ? SW_SHOWMINIMIZED
                                                        : SW_SHOWNORMAL;
  // Wine sends no WM_SHOWWINDOW when a window is first shown maximised: the show event
  // then runs here.
  const bool wasVisible = IsWindowVisible(hwnd_);
  showMessageSeen_ = false;
  ShowWindow(hwnd_, cmd);
  if (!wasVisible && !showMessageSeen_ && IsWindowVisible(hwnd_) && !Loading()) DoShow();
  BringToFront();
}

void TForm::Hide() {
  visible_ = false;
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

void TForm::SetVisible(bool Value) {
  if (Loading()) {
    visible_ = Value;  // shown once the build is done
    return;
  }
  if (Value)
    Show();
  else
    Hide();
}

void TForm::BringToFront() {
  if (!hwnd_) return;
  if (formStyle_ == TFormStyle::fsMDIChild)
    SendMessageA(GetParent(hwnd_), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd_), 0);
  else
    SetForegroundWindow(hwnd_);
}

TWindowState TForm::WindowState() {
  if (hwnd_ && IsWindowVisible(hwnd_)) {
    if (IsIconic(hwnd_)) return TWindowState::wsMinimized;
    if (IsZoomed(hwnd_)) return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
  }
  return windowState_;
}

void TForm::SetWindowState(TWindowState Value) {
  windowState_ = Value;
  if (!hwnd_ || !IsWindowVisible(hwnd_)) return;
  ShowWindow(hwnd_, Value == TWindowState::wsMaximized   ? SW_MAXIMIZE
                    : Value == TWindowState::wsMinimized ? SW_MINIMIZE
                                                         : SW_RESTORE);
}

namespace {
struct TEnumState {
  HWND Self;
  std::vector<HWND>* List;
};
BOOL CALLBACK DisableWindow(HWND Window, LPARAM State) {
  auto* s = reinterpret_cast<TEnumState*>(State);
  if (Window != s->Self && IsWindowVisible(Window) && IsWindowEnabled(Window)) {
    EnableWindow(Window, FALSE);
    s->List->push_back(Window);
  }
  return TRUE;
}
}  // namespace

TModalResult TForm::ShowModal() {
  if (modal_ || (HandleAllocated() && IsWindowVisible(hwnd_))) throw Exception("Cannot make a visible window modal");
  HWND self = Handle();
  HWND previous = GetActiveWindow();
  if (GetCapture()) ReleaseCapture();
  // The other windows of the thread wait while this one is up.
  struct TDisabled {
    std::vector<HWND> Windows;
    void Enable() {
      for (HWND w : Windows)
        if (IsWindow(w)) EnableWindow(w, TRUE);
      Windows.clear();
    }
    ~TDisabled() { Enable(); }
  } disabled;
  TEnumState state{self, &disabled.Windows};
  EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&state));
  modal_ = true;
  struct TModalFlag {
    bool& Flag;
    ~TModalFlag() { Flag = false; }
  } flag{modal_};
  ModalResult = mrNone;
  Show();
  for (;;) {
    Application().HandleMessage();
    if (Application().Terminated()) {
      if (ModalResult == mrNone) ModalResult = mrCancel;
      break;
    }
    if (ModalResult != mrNone && CloseModal()) break;
  }
  disabled.Enable();  // before hiding, so that the previous window is activated again
  Hide();
  if (previous && IsWindow(previous)) SetActiveWindow(previous);
  return ModalResult;
}

bool TForm::CloseModal() {
  TCloseAction action = CloseQuery() ? TCloseAction::caHide : TCloseAction::caNone;
  if (action != TCloseAction::caNone) DoClose(action);
  if (action == TCloseAction::caNone) {
    ModalResult = mrNone;
    return false;
  }
  if (action == TCloseAction::caFree) Release();
  return true;
}

bool TForm::CloseQuery() {
  if (formStyle_ == TFormStyle::fsMDIForm)
    for (TForm* child : MDIChildren())
      if (!child->CloseQuery()) return false;
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(*this, can);
  return can;
}

void TForm::Close() {
  if (modal_) {
    ModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = TCloseAction::caHide;
  if (formStyle_ == TFormStyle::fsMDIChild)
    action = borderIcons_ & biMinimize ? TCloseAction::caMinimize : TCloseAction::caNone;
  DoClose(action);
  if (action == TCloseAction::caNone) return;
  if (this == Application().MainForm()) {
    Application().Terminate();
    return;
  }
  switch (action) {
    case TCloseAction::caHide: Hide(); break;
    case TCloseAction::caMinimize: SetWindowState(TWindowState::wsMinimized); break;
    case TCloseAction::caFree: Release(); break;
    default: break;
  }
}

void TForm::Release() { Application().ReleaseLater(*this); }

// Focus, default buttons and activation.

void TForm::SetActiveControl(TControl* Control) {
  if (Control == this) Control = nullptr;
  activeControl_ = Control;
  if (Control) {
    FreeNotification(*Control);
    if (hwnd_ && GetActiveWindow() == hwnd_ && Control->CanFocus()) ::SetFocus(Control->Handle());
  }
}

void TForm::FocusChanged(TControl* Control) {
  if (Control != this) {
    activeControl_ = Control;
    FreeNotification(*Control);
  }
  UpdateDefaultButtons(Control->HandleAllocated() ? Control->Handle() : nullptr);
}

void TForm::RestoreFocus() {
  if (client_) return;  // an MDI frame's focus belongs to its active child
  if (activeControl_ && activeControl_->CanFocus() && activeControl_->HandleAllocated()) {
    ::SetFocus(activeControl_->Handle());
    return;
  }
  if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE); first && first != hwnd_) ::SetFocus(first);
}

TButton* TForm::DefaultButton() {
  TButton* found = nullptr;
  ForEachControl(*this, [&](TControl& c) {
    auto* b = dynamic_cast<TButton*>(&c);
    if (!found && b && b->Default && b->Visible() && b->Enabled()) found = b;
  });
  return found;
}

TButton* TForm::CancelButton() {
  TButton* found = nullptr;
  ForEachControl(*this, [&](TControl& c) {
    auto* b = dynamic_cast<TButton*>(&c);
    if (!found && b && b->Cancel && b->Visible() && b->Enabled()) found = b;
  });
  return found;
}

TButton* TForm::EnterButton() {
  if (auto* b = dynamic_cast<TButton*>(TControl::FromHandle(GetFocus())); b && b->ParentForm() == this) return b;
  return DefaultButton();
}

void TForm::UpdateDefaultButtons(HWND Focus) {
  // The focused button answers Enter; otherwise the default button does.
  TButton* focused = dynamic_cast<TButton*>(TControl::FromHandle(Focus));
  TButton* target = focused ? focused : DefaultButton();
  ForEachControl(*this, [&](TControl& c) {
    if (auto* b = dynamic_cast<TButton*>(&c)) b->ShowAsDefault(b == target);
  });
}

void TForm::Activated(bool Active) {
  if (Active) {
    RestoreFocus();
    TForm* shown = this;
    if (client_)
      if (TForm* child = ActiveMDIChild()) shown = child;
    Screen().SetActiveForm(shown);
    if (OnActivate) OnActivate(*this);
  } else {
    if (OnDeactivate) OnDeactivate(*this);
  }
}

void TForm::Notification(TComponent& Gone) {
  TScrollingControl::Notification(Gone);
  if (&Gone == activeControl_) activeControl_ = nullptr;
  if (&Gone == menu_) menu_ = nullptr;
  if (&Gone == WindowMenu) WindowMenu = nullptr;
}

// MDI frames.

TForm* TForm::ActiveMDIChild() {
  if (!client_) return nullptr;
  auto h = reinterpret_cast<HWND>(SendMessageA(client_, WM_MDIGETACTIVE, 0, 0));
  return dynamic_cast<TForm*>(TControl::FromHandle(h));
}

std::vector<TForm*> TForm::MDIChildren() {
  std::vector<TForm*> out;
  if (!client_) return out;
  for (HWND h = GetWindow(client_, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (auto* f = dynamic_cast<TForm*>(TControl::FromHandle(h))) out.push_back(f);
  return out;
}

void TForm::Cascade() {
  if (client_) SendMessageA(client_, WM_MDICASCADE, 0, 0);
}
void TForm::Tile() {
  if (client_)
    SendMessageA(client_, WM_MDITILE, TileMode == TTileMode::tbHorizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}
void TForm::ArrangeIcons() {
  if (client_) SendMessageA(client_, WM_MDIICONARRANGE, 0, 0);
}
void TForm::Next() {
  if (client_) SendMessageA(client_, WM_MDINEXT, 0, FALSE);
}
void TForm::Previous() {
  if (client_) SendMessageA(client_, WM_MDINEXT, 0, TRUE);
}

// Keys.

bool TForm::IsShortCut(TShortCut ShortCut) {
  if (ShortCut == scNone) return false;
  if (OnShortCut) {
    bool handled = false;
    OnShortCut(*this, ShortCut, handled);
    if (handled) return true;
  }
  if (menu_ && menu_->DispatchShortCut(ShortCut)) return true;
  return DispatchActionShortCut(*this, ShortCut);
}

bool TForm::PreviewKey(MSG& Msg) {
  if (!KeyPreview || Msg.hwnd == hwnd_) return false;
  TMessage m{Msg.message, Msg.wParam, Msg.lParam, 0};
  if (KeyMessage(m)) return true;
  Msg.wParam = m.WParam;
  return false;
}

const std::any* TForm::FindHandler(const std::string& HandlerName) const {
  auto it = handlers_.find(HandlerName);
  return it == handlers_.end() ? nullptr : &it->second;
}

void TForm::CommandMessage(TMessage& M) {
  WORD id = LOWORD(M.WParam), code = HIWORD(M.WParam);
  if (M.LParam == 0 && (code == 0 || code == 1)) {
    if (TMenuItem* item = menu_ ? menu_->FindItem(id) : nullptr) {
      item->Click();
      return;
    }
    // Escape and Enter from the dialog keys, when no button took them.
    if (id == IDCANCEL) {
      if (TButton* b = CancelButton()) b->Click();
      return;
    }
    if (id == IDOK) {
      if (TButton* b = DefaultButton()) b->Click();
      return;
    }
  }
  TScrollingControl::WndProc(M);
}

void TForm::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_COMMAND:
      CommandMessage(M);
      return;
    case DM_GETDEFID:
      if (TButton* b = EnterButton(); b && b->HandleAllocated())
        M.Result = MAKELRESULT(GetDlgCtrlID(b->Handle()), DC_HASDEFID);
      return;
    case WM_CLOSE:
      Close();
      return;
    case WM_QUERYENDSESSION:
      M.Result = CloseQuery() ? TRUE : FALSE;
      return;
    case WM_ACTIVATE:
      DefaultHandler(M);
      if (formStyle_ != TFormStyle::fsMDIChild) Activated(LOWORD(M.WParam) != WA_INACTIVE);
      return;
    case WM_MDIACTIVATE:
      DefaultHandler(M);
      if (reinterpret_cast<HWND>(M.LParam) == hwnd_) Activated(true);
      else if (reinterpret_cast<HWND>(M.WParam) == hwnd_) Activated(false);
      return;
    case WM_SHOWWINDOW:
      DefaultHandler(M);
      showMessageSeen_ = true;
      if (!Loading()) {
        if (M.WParam)
          DoShow();
        else
          DoHide();
      }
      return;
    case WM_MENUSELECT: {
      UINT flags = HIWORD(M.WParam);
      auto menu = reinterpret_cast<HMENU>(M.LParam);
      TMenuItem* item = nullptr;
      if (menu_ && !(flags == 0xFFFF && !menu))
        item = flags & MF_POPUP ? menu_->FindItemBySubmenu(GetSubMenu(menu, LOWORD(M.WParam))) : menu_->FindItem(LOWORD(M.WParam));
      Application().SetHint(item ? GetLongHint(item->Hint) : std::string());
      break;
    }
    case WM_INITMENUPOPUP:
      // A sub-menu's own OnClick runs as it opens.
      if (menu_ && !HIWORD(M.LParam)) {
        if (TMenuItem* item = menu_->FindItemBySubmenu(reinterpret_cast<HMENU>(M.WParam)); item && item->OnClick)
          item->OnClick(*item);
      }
      break;
    case WM_GETMINMAXINFO: {
      DefaultHandler(M);
      auto* mm = reinterpret_cast<MINMAXINFO*>(M.LParam);
      if (MinWidth > 0) mm->ptMinTrackSize.x = MinWidth;
      if (MinHeight > 0) mm->ptMinTrackSize.y = MinHeight;
      if (MaxWidth > 0) mm->ptMaxTrackSize.x = MaxWidth;
      if (MaxHeight > 0) mm->ptMaxTrackSize.y = MaxHeight;
      return;
    }
    case WM_NCDESTROY:
      client_ = nullptr;
      break;
  }
  TScrollingControl::WndProc(M);
}

void TForm::SetProperty(TFormReader& R, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (n == "BorderStyle") {
    SetBorderStyle(R.Enum<TFormBorderStyle>(P, {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}));
  } else if (n == "BorderIcons") {
    SetBorderIcons(static_cast<TBorderIcons>(R.Set(P, {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"})));
  } else if (n == "FormStyle") {
    SetFormStyle(R.Enum<TFormStyle>(P, {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}));
  } else if (n == "Position") {
    Position = R.Enum<TPosition>(P, {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                                     "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
  } else if (n == "WindowState") {
    windowState_ = R.Enum<TWindowState>(P, {"wsNormal", "wsMinimized", "wsMaximized"});
  } else if (n == "KeyPreview") {
    KeyPreview = R.Bool(P);
  } else if (n == "Scaled") {
    Scaled = R.Bool(P);
  } else if (n == "HelpFile") {
    HelpFile = R.String(P);
  } else if (n == "HelpContext") {
    HelpContext = R.Int(P);
  } else if (n == "Constraints.MinWidth") {
    MinWidth = R.Int(P);
  } else if (n == "Constraints.MinHeight") {
    MinHeight = R.Int(P);
  } else if (n == "Constraints.MaxWidth") {
    MaxWidth = R.Int(P);
  } else if (n == "Constraints.MaxHeight") {
    MaxHeight = R.Int(P);
  } else if (n == "Menu") {
    R.Reference<TMainMenu>(P, [this](TMainMenu& m) { SetMenu(&m); });
  } else if (n == "WindowMenu") {
    R.Reference<TMenuItem>(P, [this](TMenuItem& m) {
      WindowMenu = &m;
      FreeNotification(m);
    });
  } else if (n == "ActiveControl") {
    R.Reference<TControl>(P, [this](TControl& c) { SetActiveControl(&c); });
  } else if (n == "Width" || n == "Height" || n == "Bounds") {
    hasClientSize_ = false;
    TScrollingControl::SetProperty(R, P);
  } else if (n == "OnCreate") {
    OnCreate = R.Handler<TNotifyEvent>(P);
  } else if (n == "OnDestroy") {
    OnDestroy = R.Handler<TNotifyEvent>(P);
  } else if (n == "OnShow") {
    OnShow = R.Handler<TNotifyEvent>(P);
  } else if (n == "OnHide") {
    OnHide = R.Handler<TNotifyEvent>(P);
  } else if (n == "OnActivate") {
    OnActivate = R.Handler<TNotifyEvent>(P);
  } else if (n == "OnDeactivate") {
    OnDeactivate = R.Handler<TNotifyEvent>(P);
  } else if (n == "OnClose") {
    OnClose = R.Handler<TCloseEvent>(P);
  } else if (n == "OnCloseQuery") {
    OnCloseQuery = R.Handler<TCloseQueryEvent>(P);
  } else if (n == "OnShortCut") {
    OnShortCut = R.Handler<TShortCutEvent>(P);
  } else {
    TScrollingControl::SetProperty(R, P);
  }
}

// The application.

LRESULT CALLBACK UtilityWndProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  try {
    switch (Msg) {
      case WM_APP_RELEASE:
        if (TheApplication) TheApplication->ReleasePending();
        return 0;
      case WM_TIMER:
        if (TheApplication) TheApplication->TimerTick(WParam);
        return 0;
      case WM_APP_SYNCHRONIZE:
        CheckSynchronize();
        return 0;
    }
  } catch (...) {
    if (TheApplication) TheApplication->HandleException(*TheApplication);
  }
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

TApplication::TApplication() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExA(instance, "TApplicationWindow", &wc)) {
    wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = UtilityWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = "TApplicationWindow";
    RegisterClassExA(&wc);
  }
  utility_ = CreateWindowExA(WS_EX_TOOLWINDOW, "TApplicationWindow", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  if (!utility_) throw Exception("Cannot create the application window: " + LastErrorMessage());
  Icon = LoadIconA(instance, "MAINICON");
}

TApplication::~TApplication() {
  BeforeDestruction();  // the forms go while the window still exists
  if (toolTip_) DestroyWindow(toolTip_);
  if (utility_) DestroyWindow(utility_);
}

HWND TApplication::ToolTip() {
  if (!toolTip_) {
    toolTip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0,
                               0, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (toolTip_) SendMessageA(toolTip_, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  return toolTip_;
}

void TApplication::CreatedForm(TForm& Form) {
  if (!mainForm_) SetMainForm(&Form);
}

void TApplication::SetMainForm(TForm* Form) {
  mainForm_ = Form;
  if (Form) FreeNotification(*Form);
}

void TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  while (!terminated_) HandleMessage();
}

void TApplication::HandleMessage() {
  MSG m;
  BOOL r = GetMessageA(&m, nullptr, 0, 0);
  if (r <= 0) {
    terminated_ = true;
    return;
  }
  ProcessMessage(m);
}

void TApplication::ProcessMessages() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      terminated_ = true;
      break;
    }
    ProcessMessage(m);
  }
}

void TApplication::Terminate() {
  if (!terminated_) PostQuitMessage(0);
}

void TApplication::ProcessMessage(MSG& Msg) {
  if (!PreProcess(Msg)) {
    TranslateMessage(&Msg);
    DispatchMessageA(&Msg);
  }
}

bool TApplication::PreProcess(MSG& Msg) {
  if (DialogHandle && IsWindow(DialogHandle) && IsDialogMessageA(DialogHandle, &Msg)) return true;
  if (Msg.message == WM_MOUSEMOVE) UpdateHintFromMouse(Msg.hwnd, Msg.lParam);
  if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST) return false;
  TForm* form = FormOfWindow(Msg.hwnd);
  try {
    if (form && form->PreviewKey(Msg)) return true;
    if (Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN) {
      TShortCut sc = ShortCutOfKey(Msg.wParam);
      if (form && form->IsShortCut(sc)) return true;
      if (mainForm_ && form != mainForm_ && mainForm_->HandleAllocated() && IsWindowEnabled(mainForm_->Handle()) &&
          mainForm_->IsShortCut(sc))
        return true;
    }
  } catch (...) {
    HandleException(form ? static_cast<TComponent&>(*form) : *this);
    return true;
  }
  if (mainForm_ && mainForm_->ClientHandle() && TranslateMDISysAccel(mainForm_->ClientHandle(), &Msg)) return true;
  if (form && form->FormStyle() != TFormStyle::fsMDIForm && IsDialogMessageA(form->Handle(), &Msg)) return true;
  return false;
}

void TApplication::UpdateHintFromMouse(HWND Window, LPARAM Position) {
  if (!ShowHint) return;
  TControl* c = TControl::FromHandle(Window);
  if (!c) return;
  SetHint(c->MouseHint({GET_X_LPARAM(Position), GET_Y_LPARAM(Position)}));
}

void TApplication::SetHint(const std::string& Value) {
  if (Value == hint_) return;
  hint_ = Value;
  if (OnHint) OnHint(*this);
}

void TApplication::HandleException(TComponent& Sender) {
  try {
    try {
      throw;
    } catch (const std::exception& e) {
      if (OnException)
        OnException(Sender, e);
      else
        ShowException(e);
    } catch (...) {
      Exception e("Unknown error");
      if (OnException)
        OnException(Sender, e);
      else
        ShowException(e);
    }
  } catch (...) {
    MessageBoxA(nullptr, "Exception", nullptr, MB_OK | MB_ICONERROR);
  }
}

void TApplication::ShowException(const std::exception& E) {
  MessageBoxA(mainForm_ && mainForm_->HandleAllocated() ? mainForm_->Handle() : nullptr, E.what(), Title.c_str(),
              MB_OK | MB_ICONERROR);
}

void TApplication::ReleaseLater(TForm& Form) {
  if (std::find(pendingRelease_.begin(), pendingRelease_.end(), &Form) == pendingRelease_.end()) {
    pendingRelease_.push_back(&Form);
    FreeNotification(Form);
  }
  if (!releasePosted_) {
    releasePosted_ = true;
    PostMessageA(utility_, WM_APP_RELEASE, 0, 0);
  }
}

void TApplication::ReleasePending() {
  releasePosted_ = false;
  std::vector<TForm*> forms = std::exchange(pendingRelease_, {});
  for (TForm* f : forms) {
    RemoveFreeNotification(*f);
    if (TComponent* owner = f->Owner())
      owner->FreeComponent(*f);
    else
      f->Hide();  // the caller owns it; it can only go away
  }
}

UINT_PTR TApplication::AddTimer(UINT Interval, std::function<void()> Tick) {
  UINT_PTR id = nextTimerId_++;
  if (!::SetTimer(utility_, id, Interval, nullptr)) throw Exception("Not enough timers available");
  timers_[id] = std::move(Tick);
  return id;
}

void TApplication::RemoveTimer(UINT_PTR Id) {
  if (timers_.erase(Id)) KillTimer(utility_, Id);
}

void TApplication::TimerTick(UINT_PTR Id) {
  auto it = timers_.find(Id);
  if (it == timers_.end()) return;
  std::function<void()> tick = it->second;  // the handler may remove its own timer
  tick();
}

void TApplication::Notification(TComponent& Gone) {
  TComponent::Notification(Gone);
  if (&Gone == mainForm_) mainForm_ = nullptr;
  std::erase(pendingRelease_, &Gone);
}

// The screen.

TScreen::TScreen() = default;

int32_t TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int32_t TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }
int32_t TScreen::PixelsPerInch() const {
  TWindowDC dc(nullptr);
  return GetDeviceCaps(dc.Get(), LOGPIXELSY);
}

HCURSOR TScreen::Cursors(int32_t Number) const {
  if (Number > 0) {
    auto it = custom_.find(Number);
    return it != custom_.end() ? it->second : LoadCursorA(nullptr, IDC_ARROW);
  }
  struct TSystemCursor {
    int32_t Number;
    LPCSTR Id;
  };
  static const TSystemCursor system[] = {
      {crArrow, IDC_ARROW},   {crCross, IDC_CROSS},      {crIBeam, IDC_IBEAM},   {crSizeNESW, IDC_SIZENESW},
      {crSizeNS, IDC_SIZENS}, {crSizeNWSE, IDC_SIZENWSE}, {crSizeWE, IDC_SIZEWE}, {crUpArrow, IDC_UPARROW},
      {crHourGlass, IDC_WAIT}, {crNo, IDC_NO},           {crAppStart, IDC_APPSTARTING}, {crHelp, IDC_HELP},
      {crHandPoint, IDC_HAND}, {crSizeAll, IDC_SIZEALL},
  };
  for (const TSystemCursor& c : system)
    if (c.Number == Number) return LoadCursorA(nullptr, c.Id);
  return LoadCursorA(nullptr, IDC_ARROW);
}

void TScreen::SetCursors(int32_t Number, HCURSOR Handle) {
  if (Number <= 0) throw Exception("The program's cursors are numbered from 1");
  custom_[Number] = Handle;
}

void TScreen::LoadCursorResource(int32_t Number, const char* ResourceName) {
  HCURSOR c = LoadCursorA(GetModuleHandleA(nullptr), ResourceName);
  if (!c) throw Exception(std::string("Cursor resource ") + ResourceName + " not found");
  SetCursors(Number, c);
}

void TScreen::SetCursor(int32_t Value) {
  cursor_ = Value;
  POINT p;
  GetCursorPos(&p);
  if (Value != crDefault) {
    ::SetCursor(Cursors(Value));
  } else if (HWND w = WindowFromPoint(p)) {
    SendMessageA(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), WM_MOUSEMOVE));
  }
}

void TScreen::AddForm(TForm& Form) { forms_.push_back(&Form); }

void TScreen::RemoveForm(TForm& Form) {
  std::erase(forms_, &Form);
  if (activeForm_ == &Form) SetActiveForm(nullptr);
}

void TScreen::SetActiveForm(TForm* Form) {
  if (Form == activeForm_) return;
  activeForm_ = Form;
  if (OnActiveFormChange) OnActiveFormChange(*this);
}

// Start-up.

void RegisterStdControls();
void RegisterExtControls();
void RegisterCommonControls();
void RegisterMenuClasses();
void RegisterActionClasses();
void RegisterDialogClasses();
void ReleaseRichEdit();
void ReleasePrinterSettings();

void VclStartup() {
  if (TheApplication) return;
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_TAB_CLASSES;
  InitCommonControlsEx(&icc);
  RegisterStdControls();
  RegisterExtControls();
  RegisterCommonControls();
  RegisterMenuClasses();
  RegisterActionClasses();
  RegisterDialogClasses();
  SetMainThread();
  TheScreen = new TScreen;
  TheApplication = new TApplication;
}

void VclShutdown() {
  if (!TheApplication) return;
  TComponentDeleter()(TheApplication);
  TheApplication = nullptr;
  delete TheScreen;
  TheScreen = nullptr;
  UnregisterComponentClasses();
  ReleaseRichEdit();
  ReleasePrinterSettings();
  ReleaseSynchronize();
}
