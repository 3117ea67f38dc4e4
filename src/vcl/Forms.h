// Forms, the application and the screen.
//
// A form class binds, in its constructor, the components and handlers its description
// names: Bind("OKButton", OKButton) fills a field with the component of that name (of
// the field's class), Bind("OKButtonClick", &TMyForm::OKButtonClick) makes a member
// function available to "OnClick = OKButtonClick". NewForm<TMyForm>(...) constructs the
// form and builds it from the description named by its class in upper case; a form built
// in code is just constructed (MakeComponent<TStyleForm>()).
//
// Start-up is explicit: VclStartup() before the first window, VclShutdown() at the end.
#pragma once
#include <windows.h>

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ClassName.h"
#include "Controls.h"
#include "ShortCuts.h"

class TMainMenu;
class TMenuItem;
class TButton;
class TApplication;
class TScreen;

void VclStartup();
void VclShutdown();
bool VclStarted();
TApplication& Application();
TScreen& Screen();

// A form's or scroll box's scroll bar: the scrolled extent (Range), where the view starts
// (Position), the step of the arrows (Increment). Shown while Range exceeds the client size.
struct TControlScrollBar {
  int32_t Range = 0;
  int32_t Position = 0;
  int32_t Increment = 8;
  bool Tracking = false;
  bool Visible = true;
};

// A control with scroll bars; scrolling moves the children and repaints.
class TScrollingControl : public TCustomControl {
public:
  const TControlScrollBar& HorzScrollBar() const { return horz_; }
  const TControlScrollBar& VertScrollBar() const { return vert_; }
  void SetScrollRange(int Bar, int32_t Range);          // SB_HORZ or SB_VERT
  void SetScrollPosition(int Bar, int32_t Position);    // clamped to 0 .. Range - client size
  void SetScrollIncrement(int Bar, int32_t Increment) { Info(Bar).Increment = Increment; }
  void SetScrollTracking(int Bar, bool Tracking) { Info(Bar).Tracking = Tracking; }
  void SetScrollVisible(int Bar, bool Visible);
  // Runs after the view scrolled.
  TNotifyEvent OnScroll;

  void WndProc(TMessage& M) override;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void InitWnd() override;
  void Resize() override;
  void UpdateScrollBars();

private:
  TControlScrollBar& Info(int Bar) { return Bar == SB_HORZ ? horz_ : vert_; }
  void Scroll(int Bar, WORD Code);
  TControlScrollBar horz_, vert_;
  bool updating_ = false;
};

enum class TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TPosition : uint8_t {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
  poOwnerFormCenter
};
enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum class TTileMode : uint8_t { tbHorizontal, tbVertical };

using TModalResult = int32_t;
enum : TModalResult {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8,
  mrNoToAll = 9, mrYesToAll = 10
};

using TCloseEvent = std::function<void(TComponent& Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TComponent& Sender, bool& CanClose)>;
using TShortCutEvent = std::function<void(TComponent& Sender, TShortCut ShortCut, bool& Handled)>;

class TForm : public TScrollingControl {
public:
  TForm();
  ~TForm() override;
  void BeforeDestruction() override;

  // Builds the form from the description named by its class; NewForm calls it.
  void LoadFromDescription();
  // The same from a text (tests, forms made at run time); Source names it in errors.
  void LoadFromText(std::string_view Text, const std::string& Source);

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons Value);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle Value);  // before the window is made
  TPosition Position = TPosition::poDesigned;
  TWindowState WindowState();
  void SetWindowState(TWindowState Value);
  bool KeyPreview = false;
  bool Scaled = true;
  std::string HelpFile;
  int32_t HelpContext = 0;
  int32_t MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;  // size constraints, 0 = none
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* Value);
  // The menu item whose submenu lists the MDI children (MDI frames only).
  TMenuItem* WindowMenu = nullptr;
  // The icon shown in the caption; the application's when none (borrowed).
  HICON Icon = nullptr;

  // The control that has (or gets, when the form is activated) the focus.
  TControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TControl* Control);
  // The buttons Enter and Escape press: the focused button or the default one, and the
  // cancel button (visible and enabled ones only).
  TButton* DefaultButton();
  TButton* CancelButton();
  TButton* EnterButton();

  void Show();
  void Hide();
  // Shows the form modally and returns the modal result that closed it: the loop ends as
  // soon as ModalResult is not 0 (negative values included) and the form agrees to close.
  TModalResult ShowModal();
  TModalResult ModalResult = mrNone;
  bool Modal() const { return modal_; }
  // Asks OnCloseQuery (an MDI frame asks its children first) and, when it may, closes with
  // OnClose's action: hide (the default), free, minimise or nothing. Closing the main form
  // ends the program.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages already queued are handled (it must have an owner).
  void Release();
  void BringToFront();

  // MDI frames.
  HWND ClientHandle() const { return client_; }
  TForm* ActiveMDIChild();
  std::vector<TForm*> MDIChildren();
  int32_t MDIChildCount() { return static_cast<int32_t>(MDIChildren().size()); }
  TTileMode TileMode = TTileMode::tbHorizontal;
  void Cascade();
  void Tile();
  void ArrangeIcons();
  void Next();
  void Previous();

  // Shortcut keys of the form's menu and of its actions; true when one ran.
  virtual bool IsShortCut(TShortCut ShortCut);
  // Key preview: the form sees keys for its controls first (KeyPreview on); true when
  // the key was used up. Called by the application's message loop.
  bool PreviewKey(MSG& Msg);

  TNotifyEvent OnCreate, OnDestroy, OnShow, OnHide, OnActivate, OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TShortCutEvent OnShortCut;

  // Bindings for the description (see the top of this header).
  template <class T>
  void Bind(const char* ComponentName, T*& Field) {
    fieldBindings_.push_back({ComponentName, ::ClassNameOf(typeid(T)), [&Field](TComponent& c) {
                                T* t = dynamic_cast<T*>(&c);
                                if (t) Field = t;
                                return t != nullptr;
                              }});
  }
  template <class F, class... A>
  void Bind(const char* HandlerName, void (F::*Method)(A...)) {
    handlers_[HandlerName] = std::function<void(A...)>(Event(static_cast<F*>(this), Method));
  }
  const std::any* FindHandler(const std::string& HandlerName) const;

  // For forms built in code: the creation event, as NewForm runs it after the build.
  void FinishCreate();
  // Called by the controls of the form when they get the focus.
  void FocusChanged(TControl* Control);

  void WndProc(TMessage& M) override;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  void SetClientSize(int32_t AWidth, int32_t AHeight) override;
  int32_t ClientWidth() override;
  int32_t ClientHeight() override;
  void SetVisible(bool Value) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void CreateWnd() override;
  void InitWnd() override;
  void DefaultHandler(TMessage& M) override;
  TBounds AlignArea() override;
  void Resize() override;
  // The creation event (OnCreate) once the form is built, and the others of its life.
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activated(bool Active);
  void Notification(TComponent& Gone) override;

private:
  void Build(std::string_view Text, const std::string& Source);
  void RecreateFrame();
  void PlaceOnShow();
  void RestoreFocus();
  bool CloseModal();
  void CommandMessage(TMessage& M);
  void UpdateDefaultButtons(HWND Focus);

  struct TFieldBinding {
    std::string Name;
    std::string ClassName;
    std::function<bool(TComponent&)> Assign;
  };
  std::vector<TFieldBinding> fieldBindings_;
  std::map<std::string, std::any, std::less<>> handlers_;
  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TFormStyle formStyle_ = TFormStyle::fsNormal;
  TWindowState windowState_ = TWindowState::wsNormal;
  TMainMenu* menu_ = nullptr;
  TControl* activeControl_ = nullptr;
  HWND client_ = nullptr;
  bool modal_ = false;
  bool showMessageSeen_ = false;
  bool hasClientSize_ = false;
  int32_t clientWidth_ = 0, clientHeight_ = 0;
  friend class TFormReader;
  friend class TApplication;
  friend class TControl;
};

// Constructs a form and builds it from its description.
template <class T, class... A>
TComponentPtr<T> NewForm(A&&... Args) {
  TComponentPtr<T> form = MakeComponent<T>(std::forward<A>(Args)...);
  form->LoadFromDescription();
  return form;
}

// Constructs a form that its code builds; the creation event runs once it is constructed.
template <class T, class... A>
TComponentPtr<T> NewFormInCode(A&&... Args) {
  TComponentPtr<T> form = MakeComponent<T>(std::forward<A>(Args)...);
  form->FinishCreate();
  return form;
}

using TExceptionEvent = std::function<void(TComponent& Sender, const std::exception& E)>;

class TApplication : public TComponent {
public:
  TApplication();
  ~TApplication() override;

  std::string Title;
  HICON Icon = nullptr;  // the program's icon (a shared resource icon)
  std::string HelpFile;
  std::function<void(const std::string& HelpFile, int32_t Context)> OnHelp;

  // Forms owned by the application; the first one made becomes the main form.
  template <class T, class... A>
  T& CreateForm(A&&... Args) {
    T& form = Adopt(NewForm<T>(std::forward<A>(Args)...));
    CreatedForm(form);
    return form;
  }
  TForm* MainForm() const { return mainForm_; }
  void SetMainForm(TForm* Form);

  // Runs the message loop until the main form closes (Terminate).
  void Run();
  // Handles every message waiting, then returns.
  void ProcessMessages();
  // Waits for one message and handles it.
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // The whole way of one message: the scanner dialog's hook, key preview, shortcuts, the
  // MDI system keys, dialog keys (Tab, Enter, Escape), then dispatch.
  void ProcessMessage(MSG& Msg);
  // A modeless dialog whose keys IsDialogMessage handles (the scanner's), or nullptr.
  HWND DialogHandle = nullptr;

  // The exception handler: OnException, or a message box.
  TExceptionEvent OnException;
  void HandleException(TComponent& Sender);
  void ShowException(const std::exception& E);

  // Hints: the long hint of the control under the mouse or the menu item highlighted.
  std::string Hint() const { return hint_; }
  void SetHint(const std::string& Value);
  TNotifyEvent OnHint;
  bool ShowHint = true;

  // What ends the program at once when the session ends (the modules' shut-down work).
  std::function<void()> OnEndSession;

  // A hidden window of the application: owner of timers, clipboard and popup menus.
  HWND UtilityWindow() const { return utility_; }
  // The tool tip that shows the short hints of controls (made when first needed).
  HWND ToolTip();
  // Frees Form (owned by its owner) when the queued messages are done.
  void ReleaseLater(TForm& Form);
  // Timers on the utility window; Tick runs on every WM_TIMER of the returned id.
  UINT_PTR AddTimer(UINT Interval, std::function<void()> Tick);
  void RemoveTimer(UINT_PTR Id);

private:
  friend LRESULT CALLBACK UtilityWndProc(HWND, UINT, WPARAM, LPARAM);
  void Notification(TComponent& Gone) override;
  void CreatedForm(TForm& Form);
  void ReleasePending();
  void TimerTick(UINT_PTR Id);
  bool PreProcess(MSG& Msg);
  void UpdateHintFromMouse(HWND Window, LPARAM Position);
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  std::string hint_;
  HWND utility_ = nullptr;
  HWND toolTip_ = nullptr;
  std::vector<TForm*> pendingRelease_;
  bool releasePosted_ = false;
  std::map<UINT_PTR, std::function<void()>> timers_;
  UINT_PTR nextTimerId_ = 1;
};

class TScreen : public TComponent {
public:
  TScreen();
  int32_t Width() const;
  int32_t Height() const;
  int32_t PixelsPerInch() const;
  // A cursor that every window shows while it is set (crHourGlass during long work).
  int32_t Cursor() const { return cursor_; }
  void SetCursor(int32_t Value);
  HCURSOR Cursors(int32_t Number) const;
  // The program's own cursors, numbered from 1 (shared resource cursors, not freed).
  void SetCursors(int32_t Number, HCURSOR Handle);
  void LoadCursorResource(int32_t Number, const char* ResourceName);

  TForm* ActiveForm() const { return activeForm_; }
  TNotifyEvent OnActiveFormChange;
  const std::vector<TForm*>& Forms() const { return forms_; }

private:
  friend class TForm;
  void AddForm(TForm& Form);
  void RemoveForm(TForm& Form);
  void SetActiveForm(TForm* Form);
  int32_t cursor_ = crDefault;
  std::map<int32_t, HCURSOR> custom_;
  TForm* activeForm_ = nullptr;
  std::vector<TForm*> forms_;
};

// The message font and the caption fonts of the non-client metrics.
NONCLIENTMETRICSA NonClientMetrics();
