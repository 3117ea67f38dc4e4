#include "Controls.h"

#include <windowsx.h>

#include <algorithm>

#include "ClassName.h"
#include "Exceptions.h"
#include "FormReader.h"
#include "Forms.h"
#include "Menus.h"
#include "Streams.h"

namespace {

const char* const ControlProp = "GlimControl";
// The control whose window CreateWindowEx is making: its first messages attach it.
thread_local TControl* Creating = nullptr;

}  // namespace

TShiftState KeyboardShiftState() {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

TShiftState MouseShiftState(WPARAM KeyFlags) {
  TShiftState s = 0;
  if (KeyFlags & MK_SHIFT) s |= ssShift;
  if (KeyFlags & MK_CONTROL) s |= ssCtrl;
  if (KeyFlags & MK_LBUTTON) s |= ssLeft;
  if (KeyFlags & MK_RBUTTON) s |= ssRight;
  if (KeyFlags & MK_MBUTTON) s |= ssMiddle;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

std::string GetLongHint(const std::string& Hint) {
  size_t bar = Hint.find('|');
  return bar == std::string::npos ? Hint : Hint.substr(bar + 1);
}

std::string GetShortHint(const std::string& Hint) { return Hint.substr(0, Hint.find('|')); }

// Components.

void TComponentDeleter::operator()(TComponent* Component) const noexcept {
  if (!Component) return;
  try {
    Component->BeforeDestruction();
  } catch (...) {
    if (VclStarted()) Application().HandleException(*Component);
  }
  delete Component;
}

TComponent::~TComponent() {
  destroying_ = true;
  FreeComponents();
  for (TComponent* other : std::exchange(notify_, {})) {
    std::erase(other->notify_, this);
    other->Notification(*this);
  }
  // Deleted behind its owner's back: the owner lets go of it.
  if (owner_) {
    auto& list = owner_->components_;
    for (auto& c : list)
      if (c.get() == this) {
        (void)c.release();
        std::erase_if(list, [](const TComponentPtr<TComponent>& p) { return !p; });
        break;
      }
  }
}

void TComponent::AdoptComponent(TComponentPtr<TComponent> Component) {
  if (Component->owner_) throw Exception("Component " + Component->Name + " already has an owner");
  Component->owner_ = this;
  components_.push_back(std::move(Component));
}

TComponent* TComponent::FindComponent(std::string_view ComponentName) const {
  if (ComponentName.empty()) return nullptr;
  for (const auto& c : components_)
    if (c->Name == ComponentName) return c.get();
  for (const auto& c : components_)
    if (TComponent* found = c->FindComponent(ComponentName)) return found;
  return nullptr;
}

TComponentPtr<TComponent> TComponent::RemoveComponent(TComponent& Component) {
  for (auto it = components_.begin(); it != components_.end(); ++it)
    if (it->get() == &Component) {
      TComponentPtr<TComponent> c = std::move(*it);
      components_.erase(it);
      c->owner_ = nullptr;
      return c;
    }
  throw Exception("Component " + Component.Name + " is not owned here");
}

void TComponent::FreeComponent(TComponent& Component) { RemoveComponent(Component).reset(); }

void TComponent::FreeComponents() {
  while (!components_.empty()) {
    TComponentPtr<TComponent> c = std::move(components_.back());
    components_.pop_back();
    c->owner_ = nullptr;
  }
}

void TComponent::FreeNotification(TComponent& Other) {
  if (&Other == this) return;
  if (std::find(notify_.begin(), notify_.end(), &Other) == notify_.end()) notify_.push_back(&Other);
  if (std::find(Other.notify_.begin(), Other.notify_.end(), this) == Other.notify_.end()) Other.notify_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent& Other) {
  std::erase(notify_, &Other);
  std::erase(Other.notify_, this);
}

void TComponent::BeforeDestruction() {
  destroying_ = true;
  FreeComponents();
}

void TComponent::SetProperty(TFormReader& Reader, const TFormProperty& Property) {
  if (Property.Name == "Tag") {
    Tag = Reader.Int(Property);
    return;
  }
  Reader.UnknownProperty(*this, Property);
}

void TComponent::AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) {
  Reader.Fail(Description.Line, ClassNameOf(*this) + " cannot hold " + Description.ClassName);
}

// The window procedure of every window of ours.

LRESULT CALLBACK ControlWndProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* c = static_cast<TControl*>(GetPropA(Window, ControlProp));
  if (!c) {
    c = Creating;
    if (!c) return DefWindowProcA(Window, Msg, WParam, LParam);
    Creating = nullptr;
    c->Attach(Window);
  }
  TMessage m{Msg, WParam, LParam, 0};
  c->Dispatch(m);
  return m.Result;
}

void TControl::Dispatch(TMessage& M) {
  try {
    WndProc(M);
  } catch (...) {
    Application().HandleException(*this);
  }
  if (M.Msg == WM_NCDESTROY) Detach();
}

// Controls.

TControl::TControl() {
  font_.OnChange = [this] {
    if (!applyingParentFont_) parentFont_ = false;
    FontChanged();
  };
}

TControl::~TControl() {
  if (hwnd_) DestroyHandle();
  for (TControl* child : children_) child->parent_ = nullptr;
  if (parent_) std::erase(parent_->children_, this);
}

void TControl::BeforeDestruction() {
  DestroyHandle();
  TComponent::BeforeDestruction();
}

TControl* TControl::FromHandle(HWND Window) {
  return Window ? static_cast<TControl*>(GetPropA(Window, ControlProp)) : nullptr;
}

HWND TControl::Handle() {
  if (!hwnd_) {
    if (parent_) parent_->Handle();  // makes this one too, with the parent's children
    if (!hwnd_) CreateWnd();
  }
  return hwnd_;
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) { return SendMessageA(Handle(), Msg, WParam, LParam); }

void TControl::Attach(HWND Window) {
  hwnd_ = Window;
  SetPropA(Window, ControlProp, this);
  // Windows of system classes are subclassed; ours already run ControlWndProc.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Window, GWLP_WNDPROC)) != ControlWndProc)
    oldProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlWndProc)));
}

void TControl::Detach() {
  if (!hwnd_) return;
  RemovePropA(hwnd_, ControlProp);
  if (oldProc_) SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc_));
  oldProc_ = nullptr;
  hwnd_ = nullptr;
  anchorsTaken_ = false;
}

void TControl::DestroyHandle() {
  if (!hwnd_) return;
  HWND h = hwnd_;
  DestroyWindow(h);
  Detach();  // in case the window was not ours to destroy
}

void TControl::DefaultHandler(TMessage& M) {
  M.Result = oldProc_ ? CallWindowProcA(oldProc_, hwnd_, M.Msg, M.WParam, M.LParam)
                      : DefWindowProcA(hwnd_, M.Msg, M.WParam, M.LParam);
}

void TControl::CreateParams(TCreateParams& P) {
  P.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (visible_) P.Style |= WS_VISIBLE;
  if (tabStop_) P.Style |= WS_TABSTOP;
  if (!enabled_) P.Style |= WS_DISABLED;
  P.X = bounds_.Left;
  P.Y = bounds_.Top;
  P.Width = bounds_.Width;
  P.Height = bounds_.Height;
  if (parent_) {
    P.ParentWindow = parent_->Handle();
    if (parent_->nextChildId_ >= 0xFF00) parent_->nextChildId_ = 100;
    P.Menu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(parent_->nextChildId_++));
  }
}

void TControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (p.OwnClass) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExA(instance, p.WindowClass.c_str(), &existing)) {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.style = p.ClassStyle;
      wc.lpfnWndProc = ControlWndProc;
      wc.hInstance = instance;
      wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      wc.lpszClassName = p.WindowClass.c_str();
      if (!RegisterClassExA(&wc)) throw Exception("Cannot register window class " + p.WindowClass + ": " + LastErrorMessage());
    }
    Creating = this;
  }
  HWND h = CreateWindowExA(p.ExStyle, p.WindowClass.c_str(), caption_.c_str(), p.Style, p.X, p.Y, p.Width, p.Height,
                           p.ParentWindow, p.Menu, instance, p.Param);
  Creating = nullptr;
  if (!h) throw Exception("Cannot create window " + (Name.empty() ? ClassNameOf(*this) : Name) + ": " + LastErrorMessage());
  if (!hwnd_) Attach(h);
  ReadBounds();
  SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
  InitWnd();
  creatingChildren_ = true;
  for (TControl* child : std::vector<TControl*>(children_))
    if (!child->hwnd_) child->CreateWnd();
  creatingChildren_ = false;
  UpdateTabOrder();
  if (parent_) TakeAnchors();
  AlignChildren();
  if (ShowsHints()) AddToolTip();
}

bool TControl::ShowsHints() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (c->ShowHint) return true;
  return false;
}

void TControl::AddToolTip() {
  HWND tip = Application().ToolTip();
  if (!tip) return;
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = hwnd_;  // asks this window for the text
  ti.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  ti.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

bool TControl::ToolTipText(TMessage& M) {
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(M.LParam);
  if (info->hdr.code != TTN_GETDISPINFOA || info->hdr.idFrom != reinterpret_cast<UINT_PTR>(hwnd_)) return false;
  std::string hint;
  for (TControl* c = this; c && hint.empty(); c = c->parent_) hint = c->Hint;
  toolTipText_ = Application().ShowHint ? GetShortHint(hint) : std::string();
  info->lpszText = toolTipText_.data();
  return true;
}

void TControl::SetWindowStyle(DWORD Style, bool On) {
  if (!hwnd_) return;
  LONG_PTR s = GetWindowLongPtrA(hwnd_, GWL_STYLE);
  SetWindowLongPtrA(hwnd_, GWL_STYLE, On ? (s | Style) : (s & ~static_cast<LONG_PTR>(Style)));
}

void TControl::SetParent(TControl* NewParent) {
  if (NewParent == parent_) return;
  for (TControl* p = NewParent; p; p = p->parent_)
    if (p == this) throw Exception("A control cannot be its own parent");
  if (parent_) std::erase(parent_->children_, this);
  parent_ = NewParent;
  if (!parent_) {
    DestroyHandle();
    return;
  }
  parent_->children_.push_back(this);
  ApplyParentFont();
  ApplyParentColor();
  if (hwnd_)
    ::SetParent(hwnd_, parent_->Handle());
  else if (parent_->hwnd_ && !parent_->creatingChildren_)
    CreateWnd();
}

TForm* TControl::ParentForm() {
  for (TControl* c = this; c; c = c->parent_)
    if (auto* f = dynamic_cast<TForm*>(c)) return f;
  return nullptr;
}

// Geometry.

void TControl::ReadBounds() {
  RECT r;
  if (!hwnd_ || !GetWindowRect(hwnd_, &r)) return;
  if (GetWindowLongPtrA(hwnd_, GWL_STYLE) & WS_CHILD) MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
  bounds_ = {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  bounds_ = {ALeft, ATop, std::max(AWidth, 0), std::max(AHeight, 0)};
  if (hwnd_) {
    SetWindowPos(hwnd_, nullptr, bounds_.Left, bounds_.Top, bounds_.Width, bounds_.Height, SWP_NOZORDER | SWP_NOACTIVATE);
    ReadBounds();
    if (!inLayout_ && parent_) TakeAnchors();
  }
}

void TControl::LayoutBounds(const TBounds& B) {
  if (B == bounds_) return;
  inLayout_ = true;
  SetBounds(B.Left, B.Top, B.Width, B.Height);
  inLayout_ = false;
}

void TControl::TakeAnchors() {
  if (!parent_ || !hwnd_ || !parent_->hwnd_) return;
  anchorOrigin_ = bounds_;
  anchorParentWidth_ = parent_->ClientWidth();
  anchorParentHeight_ = parent_->ClientHeight();
  anchorsTaken_ = true;
}

int32_t TControl::ClientWidth() {
  if (!hwnd_) return bounds_.Width;
  RECT r;
  GetClientRect(hwnd_, &r);
  return r.right;
}

int32_t TControl::ClientHeight() {
  if (!hwnd_) return bounds_.Height;
  RECT r;
  GetClientRect(hwnd_, &r);
  return r.bottom;
}

void TControl::SetClientSize(int32_t AWidth, int32_t AHeight) {
  int32_t dw = 0, dh = 0;
  if (hwnd_) {
    RECT r;
    GetClientRect(hwnd_, &r);
    dw = bounds_.Width - r.right;
    dh = bounds_.Height - r.bottom;
  }
  SetBounds(Left(), Top(), AWidth + dw, AHeight + dh);
}

POINT TControl::ClientToScreen(POINT P) {
  ::ClientToScreen(Handle(), &P);
  return P;
}

POINT TControl::ScreenToClient(POINT P) {
  ::ScreenToClient(Handle(), &P);
  return P;
}

void TControl::SetAlign(TAlign Value) {
  align_ = Value;
  if (parent_) parent_->AlignChildren();
}

void TControl::SetAnchors(TAnchors Value) {
  anchors_ = Value;
  TakeAnchors();
}

TBounds TControl::AlignArea() { return {0, 0, ClientWidth(), ClientHeight()}; }

TBounds TControl::AlignChildren() {
  if (!hwnd_ || children_.empty()) return AlignArea();
  std::vector<TAlignItem> items;
  std::vector<TControl*> aligned;
  for (TControl* c : children_)
    if (c->align_ != TAlign::alNone && c->visible_) {
      items.push_back({c->align_, c->bounds_});
      aligned.push_back(c);
    }
  TBounds rest = AlignControls(AlignArea(), items);
  for (size_t i = 0; i < aligned.size(); ++i) aligned[i]->LayoutBounds(items[i].Bounds);
  int32_t w = ClientWidth(), h = ClientHeight();
  for (TControl* c : children_)
    if (c->align_ == TAlign::alNone && c->anchors_ != DefaultAnchors && c->anchorsTaken_)
      c->LayoutBounds(AnchorBounds(c->anchorOrigin_, c->anchors_, c->anchorParentWidth_, c->anchorParentHeight_, w, h));
  return rest;
}

void TControl::Resize() {
  AlignChildren();
  TForm* form = ParentForm();
  if (OnResize && !Loading() && !(form && form->Loading())) OnResize(*this);
}

void TControl::UpdateTabOrder() {
  bool any = std::any_of(children_.begin(), children_.end(), [](TControl* c) { return c->TabOrder >= 0; });
  if (!any || !hwnd_) return;
  std::vector<std::pair<int32_t, TControl*>> order;
  for (size_t i = 0; i < children_.size(); ++i)
    order.emplace_back(children_[i]->TabOrder >= 0 ? children_[i]->TabOrder : static_cast<int32_t>(i), children_[i]);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  HWND after = HWND_TOP;
  for (auto& [key, c] : order) {
    if (!c->hwnd_) continue;
    SetWindowPos(c->hwnd_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = c->hwnd_;
  }
}

// State.

void TControl::SetVisible(bool Value) {
  visible_ = Value;
  if (hwnd_) ShowWindow(hwnd_, Value ? SW_SHOWNA : SW_HIDE);
  if (parent_ && align_ != TAlign::alNone) parent_->AlignChildren();
}

void TControl::SetEnabled(bool Value) {
  enabled_ = Value;
  if (hwnd_) EnableWindow(hwnd_, Value);
}

std::string TControl::Caption() const {
  if (!hwnd_) return caption_;
  int n = GetWindowTextLengthA(hwnd_);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  n = GetWindowTextA(hwnd_, s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(n, 0)));
  return s;
}

void TControl::SetCaption(const std::string& Value) {
  caption_ = Value;
  if (hwnd_) SetWindowTextA(hwnd_, Value.c_str());
}

void TControl::SetTabStop(bool Value) {
  tabStop_ = Value;
  SetWindowStyle(WS_TABSTOP, Value);
}

void TControl::SetParentFont(bool Value) {
  parentFont_ = Value;
  ApplyParentFont();
}

void TControl::ApplyParentFont() {
  if (!parentFont_ || !parent_) return;
  applyingParentFont_ = true;
  font_.Assign(parent_->font_);
  applyingParentFont_ = false;
}

void TControl::FontChanged() {
  if (hwnd_) SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
  for (TControl* c : children_) c->ApplyParentFont();
}

void TControl::SetColor(TColor Value) {
  parentColor_ = false;
  if (Value == color_) return;
  color_ = Value;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  parentColor_ = Value;
  ApplyParentColor();
}

void TControl::ApplyParentColor() {
  if (!parentColor_ || !parent_ || parent_->color_ == color_) return;
  color_ = parent_->color_;
  ColorChanged();
}

void TControl::ColorChanged() {
  colorBrush_.Reset();
  Invalidate();
  for (TControl* c : children_) c->ApplyParentColor();
}

HBRUSH TControl::CtlColor(HDC DC) {
  SetTextColor(DC, ColorToRGB(font_.Color()));
  SetBkColor(DC, ColorToRGB(color_));
  return ColorBrush();
}

HBRUSH TControl::ColorBrush() {
  if (!colorBrush_) colorBrush_.Reset(CreateSolidBrush(ColorToRGB(color_)));
  return colorBrush_.Get();
}

void TControl::Invalidate() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void TControl::Update() {
  if (hwnd_) UpdateWindow(hwnd_);
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::SetFocus() {
  if (TForm* f = ParentForm(); f && f != this) f->SetActiveControl(this);
  if (Handle()) ::SetFocus(hwnd_);
}

bool TControl::Focused() { return hwnd_ && GetFocus() == hwnd_; }

bool TControl::CanFocus() {
  for (TControl* c = this; c; c = c->parent_)
    if (!c->visible_ || !c->enabled_) return false;
  return true;
}

void TControl::BringToFront() {
  if (hwnd_) SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TControl::SendToBack() {
  if (hwnd_) SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TControl::Click() {
  if (OnClick) OnClick(*this);
}

std::string TControl::MouseHint(POINT P) {
  for (TControl* c = this; c; c = c->parent_)
    if (!c->Hint.empty()) return GetLongHint(c->Hint);
  return {};
}

// Messages.

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseDown) OnMouseDown(*this, Button, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseUp) OnMouseUp(*this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseMove) OnMouseMove(*this, Shift, X, Y);
}
void TControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(*this, Key, Shift);
}
void TControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(*this, Key, Shift);
}
void TControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(*this, Key);
}

void TControl::MouseMessage(TMessage& M) {
  int32_t x = GET_X_LPARAM(M.LParam), y = GET_Y_LPARAM(M.LParam);
  TShiftState shift = MouseShiftState(M.WParam);
  switch (M.Msg) {
    case WM_LBUTTONDOWN: MouseDown(TMouseButton::mbLeft, shift, x, y); break;
    case WM_RBUTTONDOWN: MouseDown(TMouseButton::mbRight, shift, x, y); break;
    case WM_MBUTTONDOWN: MouseDown(TMouseButton::mbMiddle, shift, x, y); break;
    case WM_LBUTTONDBLCLK:
      if (OnDblClick) OnDblClick(*this);
      MouseDown(TMouseButton::mbLeft, shift | ssDouble, x, y);
      break;
    case WM_RBUTTONDBLCLK: MouseDown(TMouseButton::mbRight, shift | ssDouble, x, y); break;
    case WM_MBUTTONDBLCLK: MouseDown(TMouseButton::mbMiddle, shift | ssDouble, x, y); break;
    case WM_LBUTTONUP: MouseUp(TMouseButton::mbLeft, shift, x, y); break;
    case WM_RBUTTONUP: MouseUp(TMouseButton::mbRight, shift, x, y); break;
    case WM_MBUTTONUP: MouseUp(TMouseButton::mbMiddle, shift, x, y); break;
    case WM_MOUSEMOVE: MouseMove(shift, x, y); break;
  }
}

bool TControl::KeyMessage(TMessage& M) {
  switch (M.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      auto key = static_cast<uint16_t>(M.WParam);
      if (M.Msg == WM_KEYDOWN || M.Msg == WM_SYSKEYDOWN)
        KeyDown(key, KeyboardShiftState());
      else
        KeyUp(key, KeyboardShiftState());
      if (key == 0) return true;
      M.WParam = key;
      return false;
    }
    case WM_CHAR: {
      char c = static_cast<char>(M.WParam);
      KeyPress(c);
      if (c == 0) return true;
      M.WParam = static_cast<unsigned char>(c);
      return false;
    }
  }
  return false;
}

bool TControl::ReflectToChild(TMessage& M) {
  switch (M.Msg) {
    case WM_COMMAND:
      if (TControl* c = FromHandle(reinterpret_cast<HWND>(M.LParam)); c && c != this) {
        c->CommandReflected(LOWORD(M.WParam), HIWORD(M.WParam));
        return true;
      }
      return false;
    case WM_NOTIFY: {
      auto* n = reinterpret_cast<NMHDR*>(M.LParam);
      if (TControl* c = FromHandle(n->hwndFrom); c && c != this) {
        c->NotifyReflected(*n, M.Result);
        return true;
      }
      // Tool tips of a child (a tool bar's) ask the child's parent for their texts.
      for (TControl* c : children_)
        if (c->ForeignNotify(*n, M.Result)) return true;
      return false;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (TControl* c = FromHandle(reinterpret_cast<HWND>(M.LParam)); c && c != this) {
        c->ScrollReflected(LOWORD(M.WParam), HIWORD(M.WParam));
        return true;
      }
      return false;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (TControl* c = FromHandle(reinterpret_cast<HWND>(M.LParam)); c && c != this) {
        M.Result = reinterpret_cast<LRESULT>(c->CtlColor(reinterpret_cast<HDC>(M.WParam)));
        return M.Result != 0;
      }
      return false;
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
      if (d->CtlType == ODT_MENU) return false;
      if (TControl* c = FromHandle(d->hwndItem); c && c != this) {
        c->DrawItem(*d);
        M.Result = TRUE;
        return true;
      }
      return false;
    }
  }
  return false;
}

void TControl::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_NOTIFY:
      if (ToolTipText(M)) return;
      if (ReflectToChild(M)) return;
      break;
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_DRAWITEM:
      if (ReflectToChild(M)) return;
      break;
    case WM_SETCURSOR: {
      int32_t cursor = Screen().Cursor();
      if (cursor == crDefault && reinterpret_cast<HWND>(M.WParam) == hwnd_ && LOWORD(M.LParam) == HTCLIENT) cursor = Cursor;
      if (cursor != crDefault) {
        ::SetCursor(Screen().Cursors(cursor));
        M.Result = TRUE;
        return;
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
      MouseMessage(M);
      break;
    case WM_MOUSEWHEEL:
      if (OnMouseWheel) {
        bool handled = false;
        POINT p{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
        OnMouseWheel(*this, MouseShiftState(GET_KEYSTATE_WPARAM(M.WParam)), GET_WHEEL_DELTA_WPARAM(M.WParam), p, handled);
        if (handled) return;
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
      if (KeyMessage(M)) return;
      break;
    case WM_SETFOCUS:
      DefaultHandler(M);
      if (TForm* f = ParentForm()) f->FocusChanged(this);
      if (OnEnter) OnEnter(*this);
      return;
    case WM_KILLFOCUS:
      DefaultHandler(M);
      if (OnExit) OnExit(*this);
      return;
    case WM_SIZE:
      DefaultHandler(M);
      ReadBounds();
      Resize();
      return;
    case WM_MOVE:
      DefaultHandler(M);
      ReadBounds();
      return;
    case WM_CONTEXTMENU:
      if (PopupMenu) {
        POINT p{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
        if (p.x == -1 && p.y == -1) p = ClientToScreen({0, 0});
        PopupMenu->Popup(p.x, p.y);
        return;
      }
      break;
  }
  DefaultHandler(M);
}

// Description properties every control understands.

void TControl::SetProperty(TFormReader& R, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (n == "Bounds") {
    auto v = R.Ints(P, 4);
    SetBounds(v[0], v[1], v[2], v[3]);
  } else if (n == "Left") {
    SetLeft(R.Int(P));
  } else if (n == "Top") {
    SetTop(R.Int(P));
  } else if (n == "Width") {
    SetWidth(R.Int(P));
  } else if (n == "Height") {
    SetHeight(R.Int(P));
  } else if (n == "ClientSize") {
    auto v = R.Ints(P, 2);
    SetClientSize(v[0], v[1]);
  } else if (n == "ClientWidth") {
    SetClientSize(R.Int(P), ClientHeight());
  } else if (n == "ClientHeight") {
    SetClientSize(ClientWidth(), R.Int(P));
  } else if (n == "Caption" || n == "Text") {
    SetCaption(R.String(P));
  } else if (n == "Hint") {
    Hint = R.String(P);
  } else if (n == "ShowHint") {
    ShowHint = R.Bool(P);
  } else if (n == "Visible") {
    SetVisible(R.Bool(P));
  } else if (n == "Enabled") {
    SetEnabled(R.Bool(P));
  } else if (n == "TabStop") {
    SetTabStop(R.Bool(P));
  } else if (n == "TabOrder") {
    TabOrder = R.Int(P);
  } else if (n == "Align") {
    SetAlign(R.Enum<TAlign>(P, {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}));
  } else if (n == "Anchors") {
    SetAnchors(static_cast<TAnchors>(R.Set(P, {"akLeft", "akTop", "akRight", "akBottom"})));
  } else if (n == "Color") {
    SetColor(R.Color(P));
  } else if (n == "ParentColor") {
    SetParentColor(R.Bool(P));
  } else if (n == "ParentFont") {
    SetParentFont(R.Bool(P));
  } else if (n == "Cursor") {
    Cursor = R.Enum(P, {"crDefault", "crArrow", "crCross", "crIBeam", "crSizeNESW", "crSizeNS", "crSizeNWSE",
                        "crSizeWE", "crUpArrow", "crHourGlass", "crNo", "crHandPoint", "crSizeAll"});
    static constexpr int32_t numbers[] = {crDefault, crArrow,   crCross,     crIBeam, crSizeNESW,  crSizeNS,  crSizeNWSE,
                                          crSizeWE,  crUpArrow, crHourGlass, crNo,    crHandPoint, crSizeAll};
    Cursor = numbers[Cursor];
  } else if (n == "PopupMenu") {
    R.Reference<TPopupMenu>(P, [this](TPopupMenu& m) { PopupMenu = &m; });
  } else if (n == "OnClick") {
    OnClick = R.Handler<TNotifyEvent>(P);
  } else if (n == "OnDblClick") {
    OnDblClick = R.Handler<TNotifyEvent>(P);
  } else if (n == "OnEnter") {
    OnEnter = R.Handler<TNotifyEvent>(P);
  } else if (n == "OnExit") {
    OnExit = R.Handler<TNotifyEvent>(P);
  } else if (n == "OnResize") {
    OnResize = R.Handler<TNotifyEvent>(P);
  } else if (n == "OnMouseDown") {
    OnMouseDown = R.Handler<TMouseEvent>(P);
  } else if (n == "OnMouseUp") {
    OnMouseUp = R.Handler<TMouseEvent>(P);
  } else if (n == "OnMouseMove") {
    OnMouseMove = R.Handler<TMouseMoveEvent>(P);
  } else if (n == "OnMouseWheel") {
    OnMouseWheel = R.Handler<TMouseWheelEvent>(P);
  } else if (n == "OnKeyDown") {
    OnKeyDown = R.Handler<TKeyEvent>(P);
  } else if (n == "OnKeyUp") {
    OnKeyUp = R.Handler<TKeyEvent>(P);
  } else if (n == "OnKeyPress") {
    OnKeyPress = R.Handler<TKeyPressEvent>(P);
  } else if (!R.FontProperty(font_, P)) {
    TComponent::SetProperty(R, P);
  }
}

void TControl::AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) {
  if (auto* c = dynamic_cast<TControl*>(&Child)) {
    if (dynamic_cast<TForm*>(c)) Reader.Fail(Description.Line, "a form cannot stand inside another");
    c->SetParent(this);
  }
  // Components that are no controls (menus, timers, dialogs) only belong to the form.
}

// Our own window classes.

TCustomControl::TCustomControl() = default;

void TCustomControl::CreateParams(TCreateParams& P) {
  TControl::CreateParams(P);
  P.WindowClass = ClassNameOf(*this);
  P.OwnClass = true;
  P.ClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
}

void TCustomControl::Paint() {
  if (OnPaint) OnPaint(*this);
}

void TCustomControl::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_ERASEBKGND:
      if (EraseBackground) {
        RECT r = ClientRect();
        ::FillRect(reinterpret_cast<HDC>(M.WParam), &r, ColorBrush());
      }
      M.Result = EraseBackground ? 1 : 0;
      return;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      struct TCanvasRelease {
        TCanvas& C;
        ~TCanvasRelease() { C.SetHandle(nullptr); }
      };
      if (M.Msg == WM_PAINT) {
        TPaintDC dc(Handle());
        Canvas.SetHandle(dc.Get());
        TCanvasRelease release{Canvas};
        Canvas.Font.Assign(Font());
        Paint();
      } else {
        Canvas.SetHandle(reinterpret_cast<HDC>(M.WParam));
        TCanvasRelease release{Canvas};
        Canvas.Font.Assign(Font());
        Paint();
      }
      return;
    }
  }
  TControl::WndProc(M);
}

void TCustomControl::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "OnPaint")
    OnPaint = R.Handler<TNotifyEvent>(P);
  else
    TControl::SetProperty(R, P);
}

void TCustomControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == TMouseButton::mbLeft) {
    SetCapture(Handle());
    pressed_ = true;
  }
  TControl::MouseDown(Button, Shift, X, Y);
}

void TCustomControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == TMouseButton::mbLeft && pressed_) {
    pressed_ = false;
    if (GetCapture() == Handle()) ReleaseCapture();
    if (X >= 0 && Y >= 0 && X < ClientWidth() && Y < ClientHeight()) Click();
  }
  TControl::MouseUp(Button, Shift, X, Y);
}
