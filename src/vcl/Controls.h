// Components and controls: the base of everything a window is built from.
//
// A TComponent may own others (a form owns its controls, menus and timers; the application
// owns the forms it created); owned components are freed with their owner. Components live
// in TComponentPtr, whose deleter runs BeforeDestruction while the object is still whole
// (a form's OnDestroy, destroying its window) and then deletes it.
//
// A TControl is one real window. Its class has one message dispatch, WndProc, which routes
// the messages it cares about to member functions and hands the rest to its base class's
// WndProc; the base of all ends in DefaultHandler, the window class's own procedure.
// Notifications that Windows sends to the parent (WM_COMMAND, WM_NOTIFY, scrolling,
// colours) are passed back to the control they concern. Exceptions never leave a window
// procedure: they go to the application's exception handler.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FormLayout.h"
#include "Graphics.h"
#include "Handles.h"

class TComponent;
class TControl;
class TForm;
class TFormReader;
class TPopupMenu;
struct TFormProperty;
struct TFormObject;

struct TComponentDeleter {
  void operator()(TComponent* Component) const noexcept;
};
template <class T>
using TComponentPtr = std::unique_ptr<T, TComponentDeleter>;

template <class T, class... A>
TComponentPtr<T> MakeComponent(A&&... Args) {
  return TComponentPtr<T>(new T(std::forward<A>(Args)...));
}

enum : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = uint8_t;
enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// The shift state of the keyboard now, and of a mouse message's key flags.
TShiftState KeyboardShiftState();
TShiftState MouseShiftState(WPARAM KeyFlags);

using TNotifyEvent = std::function<void(TComponent& Sender)>;
using TKeyEvent = std::function<void(TComponent& Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TComponent& Sender, char& Key)>;
using TMouseEvent = std::function<void(TComponent& Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TComponent& Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseWheelEvent =
    std::function<void(TComponent& Sender, TShiftState Shift, int32_t WheelDelta, POINT MousePos, bool& Handled)>;

// A member function as an event: Button->OnClick = Event(this, &TMainForm::OpenBtnClick).
template <class C, class... A>
std::function<void(A...)> Event(C* Object, void (C::*Method)(A...)) {
  return [Object, Method](A... Args) { (Object->*Method)(std::forward<A>(Args)...); };
}

class TComponent {
public:
  TComponent() = default;
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string Name;
  int32_t Tag = 0;

  TComponent* Owner() const { return owner_; }
  // Takes over Component (which must have no owner yet) and returns it.
  template <class T>
  T& Adopt(TComponentPtr<T> Component) {
    T& c = *Component;
    AdoptComponent(TComponentPtr<TComponent>(Component.release()));
    return c;
  }
  // Makes a new component owned by this one.
  template <class T, class... A>
  T& Create(A&&... Args) {
    return Adopt(MakeComponent<T>(std::forward<A>(Args)...));
  }
  size_t ComponentCount() const { return components_.size(); }
  TComponent& Component(size_t Index) const { return *components_[Index]; }
  // The owned component of that name, searched through the owned components of owned
  // components as well; nullptr when none.
  TComponent* FindComponent(std::string_view ComponentName) const;
  // Frees an owned component now.
  void FreeComponent(TComponent& Component);
  // Gives an owned component up to the caller.
  TComponentPtr<TComponent> RemoveComponent(TComponent& Component);

  // Each of the two is told (Notification) when the other goes.
  void FreeNotification(TComponent& Other);
  void RemoveFreeNotification(TComponent& Other);

  // Runs before the object is deleted, while it is still whole. Frees the owned components,
  // the last made first.
  virtual void BeforeDestruction();
  bool Destroying() const { return destroying_; }
  // True while the component is built from a description: setters then raise no events.
  bool Loading() const { return loading_; }

  // Building from a form description: a property of this component, a child object
  // nested inside its description, and the end of the whole build. The default raises
  // "unknown property" or "cannot hold" errors naming the line.
  virtual void SetProperty(TFormReader& Reader, const TFormProperty& Property);
  virtual void AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description);
  virtual void Loaded() {}

protected:
  virtual void Notification(TComponent& Gone) {}
  void SetLoading(bool Value) { loading_ = Value; }

private:
  friend class TFormReader;
  void AdoptComponent(TComponentPtr<TComponent> Component);
  void FreeComponents();
  TComponent* owner_ = nullptr;
  std::vector<TComponentPtr<TComponent>> components_;
  std::vector<TComponent*> notify_;
  bool destroying_ = false;
  bool loading_ = false;
};

struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result = 0;
};

// Cursor numbers: negative ones are the system's, positive ones the program's own
// (TScreen::SetCursor), 0 the window's default.
enum : int32_t {
  crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8,
  crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crNo = -18, crAppStart = -19, crHelp = -20,
  crHandPoint = -21, crSizeAll = -22
};

class TControl : public TComponent {
public:
  TControl();
  ~TControl() override;
  void BeforeDestruction() override;

  // The window, made (with its parents') when first needed.
  HWND Handle();
  bool HandleAllocated() const { return hwnd_ != nullptr; }
  // The object behind one of our windows, or nullptr.
  static TControl* FromHandle(HWND Window);
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

  TControl* Parent() const { return parent_; }
  void SetParent(TControl* NewParent);
  const std::vector<TControl*>& Controls() const { return children_; }
  // The form this control stands on (itself for a form), or nullptr.
  TForm* ParentForm();

  // Position and size in the parent's client area (the screen for a top-level window).
  int32_t Left() const { return bounds_.Left; }
  int32_t Top() const { return bounds_.Top; }
  int32_t Width() const { return bounds_.Width; }
  int32_t Height() const { return bounds_.Height; }
  const TBounds& BoundsRect() const { return bounds_; }
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  void SetLeft(int32_t V) { SetBounds(V, Top(), Width(), Height()); }
  void SetTop(int32_t V) { SetBounds(Left(), V, Width(), Height()); }
  void SetWidth(int32_t V) { SetBounds(Left(), Top(), V, Height()); }
  void SetHeight(int32_t V) { SetBounds(Left(), Top(), Width(), V); }
  virtual int32_t ClientWidth();
  virtual int32_t ClientHeight();
  RECT ClientRect() { return {0, 0, ClientWidth(), ClientHeight()}; }
  virtual void SetClientSize(int32_t AWidth, int32_t AHeight);
  POINT ClientToScreen(POINT P);
  POINT ScreenToClient(POINT P);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors Value);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool Value);
  std::string Caption() const;
  virtual void SetCaption(const std::string& Value);
  std::string Text() const { return Caption(); }
  void SetText(const std::string& Value) { SetCaption(Value); }

  // Hint: a short part for tool tips, then "|" and a long part for the status line. The
  // tool tips show for controls whose ShowHint (or a parent's) is on when they are made.
  std::string Hint;
  bool ShowHint = false;
  TPopupMenu* PopupMenu = nullptr;
  int32_t Cursor = crDefault;

  TFont& Font() { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool Value);
  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool Value);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool Value);
  // Position in the tab order among the siblings; -1 keeps the order of creation.
  int32_t TabOrder = -1;

  void Invalidate();
  void Update();
  void Repaint();
  void SetFocus();
  bool Focused();
  bool CanFocus();
  void BringToFront();
  void SendToBack();
  virtual void Click();
  // The long hint for the mouse at P (client coordinates): this control's, else its parent's.
  virtual std::string MouseHint(POINT P);

  TNotifyEvent OnClick, OnDblClick, OnEnter, OnExit, OnResize;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;

  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  void AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) override;

  // The one dispatch of this class; subclasses route their messages and end in the base.
  virtual void WndProc(TMessage& M);

protected:
  struct TCreateParams {
    std::string WindowClass;   // a system class, or ours (then OwnClass)
    bool OwnClass = false;     // registered under WindowClass with the layer's procedure
    UINT ClassStyle = CS_DBLCLKS;
    DWORD Style = 0, ExStyle = 0;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    HWND ParentWindow = nullptr;
    HMENU Menu = nullptr;      // a menu bar, or a child's control id
    void* Param = nullptr;
  };
  virtual void CreateParams(TCreateParams& P);
  // Makes the window from CreateParams, then its children's.
  virtual void CreateWnd();
  // After the window exists: what can only be set on it (items, ranges, ...).
  virtual void InitWnd() {}
  void DestroyHandle();
  // The window class's own procedure.
  virtual void DefaultHandler(TMessage& M);

  // Notifications the parent passes back: WM_COMMAND codes, WM_NOTIFY, WM_HSCROLL or
  // WM_VSCROLL from this control, WM_DRAWITEM, and the colours of WM_CTLCOLOR*.
  virtual void CommandNotify(WORD Code) {}
  virtual void CommandReflected(WORD Id, WORD Code) { CommandNotify(Code); }
  virtual void NotifyReflected(NMHDR& Header, LRESULT& Result) {}
  virtual void ScrollReflected(WORD Code, WORD Position) {}
  virtual void DrawItem(DRAWITEMSTRUCT& Item) {}
  virtual HBRUSH CtlColor(HDC DC);
  // A WM_NOTIFY the parent got from a window that is not ours (a tool tip of this
  // control's); true when this control answered it.
  virtual bool ForeignNotify(NMHDR& Header, LRESULT& Result) { return false; }
  // A solid brush in Color, kept until the colour changes.
  HBRUSH ColorBrush();

  // Mouse and keys as events; a handler that sets Key to 0 stops the key.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  // After a size change: lays out the children, then OnResize.
  virtual void Resize();
  virtual void FontChanged();
  virtual void ColorChanged();
  // The area the aligned children share (the client area, less borders).
  virtual TBounds AlignArea();
  // Places the aligned and anchored children; returns the area the aligned ones left.
  TBounds AlignChildren();
  void UpdateTabOrder();

  // For subclasses that keep their own state in the window.
  void SetWindowStyle(DWORD Style, bool On);
  bool creatingChildren_ = false;

private:
  friend LRESULT CALLBACK ControlWndProc(HWND, UINT, WPARAM, LPARAM);
  void Attach(HWND Window);
  void Detach();
  bool ShowsHints() const;  // this control's or a parent's ShowHint
  void AddToolTip();
  bool ToolTipText(TMessage& M);
  void Dispatch(TMessage& M);
  void ReadBounds();
  void TakeAnchors();
  void LayoutBounds(const TBounds& B);  // moves the window without taking new anchors
  void ApplyParentFont();
  void ApplyParentColor();
  bool ReflectToChild(TMessage& M);
  void MouseMessage(TMessage& M);
  bool KeyMessage(TMessage& M);

  HWND hwnd_ = nullptr;
  WNDPROC oldProc_ = nullptr;  // of a system class we subclassed
  TControl* parent_ = nullptr;
  std::vector<TControl*> children_;
  WORD nextChildId_ = 100;     // below 100 are IDOK, IDCANCEL and their kin
  TBounds bounds_{0, 0, 0, 0};
  TBounds anchorOrigin_;
  int32_t anchorParentWidth_ = 0, anchorParentHeight_ = 0;
  bool anchorsTaken_ = false;
  TAlign align_ = TAlign::alNone;
  TAnchors anchors_ = DefaultAnchors;
  bool visible_ = true, enabled_ = true, tabStop_ = false;
  std::string caption_;
  TFont font_;
  bool parentFont_ = true, applyingParentFont_ = false;
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  TBrushHandle colorBrush_;
  std::string toolTipText_;  // kept while the tool tip shows it
  bool inLayout_ = false;
  friend class TForm;
};

// A control of our own window class that paints itself: Paint (and OnPaint) draw on
// Canvas while a WM_PAINT is handled. The background is erased in Color unless
// EraseBackground is off.
class TCustomControl : public TControl {
public:
  TCustomControl();
  TCanvas Canvas;
  TNotifyEvent OnPaint;
  bool EraseBackground = true;
  void WndProc(TMessage& M) override;

protected:
  void CreateParams(TCreateParams& P) override;
  virtual void Paint();
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
  bool pressed_ = false;
};

// The long part of a hint (after the first "|", or all of it) and the short part.
std::string GetLongHint(const std::string& Hint);
std::string GetShortHint(const std::string& Hint);
