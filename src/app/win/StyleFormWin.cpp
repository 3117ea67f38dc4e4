#include "win/StyleFormWin.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "Bitmap.h"
#include "Exceptions.h"
#include "ResStrings.h"
#include "StdControls.h"

namespace {

bool CustomCaptionsOn = true;
// Widths of the standard buttons' captions, measured once (0: not yet).
int32_t ButtonCaptionWidths[MsgDlgBtnCount] = {};

// The platform's version: its major and minor numbers.
void PlatformVersion(int32_t& Major, int32_t& Minor) {
  OSVERSIONINFOA v{};
  v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExA(&v);
#pragma GCC diagnostic pop
  Major = static_cast<int32_t>(v.dwMajorVersion);
  Minor = static_cast<int32_t>(v.dwMinorVersion);
}

void UpdateCaptionStyle() {
  int32_t major = 0, minor = 0;
  PlatformVersion(major, minor);
  TWindowDC screen(nullptr);
  int32_t depth = GetDeviceCaps(screen.Get(), BITSPIXEL) * GetDeviceCaps(screen.Get(), PLANES);
  CustomCaptionsOn = CheckCustomCaptions(CustomCaptionsOn, major, minor, GetSystemMetrics(SM_CYCAPTION), depth);
}

RECT ToRect(const TEdges& E) { return {E.Left, E.Top, E.Right, E.Bottom}; }
TEdges ToEdges(const RECT& R) { return {R.left, R.top, R.right, R.bottom}; }

}  // namespace

bool CustomCaptions() { return CustomCaptionsOn; }

// The window base class.

TStyleForm::TStyleForm() {
  Application().OnException = ShowExceptionMessage;
  InstallAccessViolationHandler();
  UpdateCaptionStyle();
  if (CustomCaptionsOn) {
    CaptionFont = std::make_unique<TFont>();
    UpdateCaptionColors();
    UpdateCaptionFont();
  }
}

void TStyleForm::DoCreate() {
  if (!Scaled && Font().Charset() == DEFAULT_CHARSET) Font().SetName("Arial");
  TForm::DoCreate();
}

void TStyleForm::UpdateCaptionColors() {
  auto ordered = [](TRGB& light, TRGB& dark, int lightIndex, int darkIndex) {
    light = GetSysColor(lightIndex) & 0xFFFFFF;
    dark = GetSysColor(darkIndex) & 0xFFFFFF;
    if (ColorBrightness(light) < ColorBrightness(dark)) std::swap(light, dark);
  };
  ordered(InactiveLightColor, InactiveDarkColor, COLOR_GRADIENTINACTIVECAPTION, COLOR_INACTIVECAPTION);
  ordered(ActiveLightColor, ActiveDarkColor, COLOR_GRADIENTACTIVECAPTION, COLOR_ACTIVECAPTION);
  FaceColor = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
  FaceDarkColor = BlendColors(FaceColor, 0, 1, 2);
}

void TStyleForm::UpdateCaptionFont() {
  if (!CaptionFont) return;
  NONCLIENTMETRICSA m = NonClientMetrics();
  CaptionFont->AssignLogFont(IsToolWindowStyle(BorderStyle()) ? m.lfSmCaptionFont : m.lfCaptionFont);
  RefreshFrame();
}

void TStyleForm::RefreshFrame() {
  if (HandleAllocated() && CustomCaptionsOn)
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool TStyleForm::MaximizedMDIChild() {
  return FormStyle() == TFormStyle::fsMDIChild && HandleAllocated() && IsZoomed(Handle());
}

bool TStyleForm::IsCaptionActive() {
  if (!HandleAllocated()) return false;
  if (FormStyle() != TFormStyle::fsMDIChild) return GetActiveWindow() == Handle();
  TForm* main = Application().MainForm();
  return main && main->HandleAllocated() && GetActiveWindow() == main->Handle() && main->ActiveMDIChild() == this;
}

void TStyleForm::RepaintCaption(bool Active) {
  if (Destroying() || !HandleAllocated() || !CaptionFont) return;
  TWindowDC dc(Handle(), true);
  RECT r;
  PaintCaption(dc.Get(), Active, r);
}

void TStyleForm::GetCaptionRect(RECT& R) {
  RECT w;
  GetWindowRect(Handle(), &w);
  TCaptionRectInput in;
  in.Style = BorderStyle();
  in.Minimized = IsIconic(Handle());
  in.WindowWidth = w.right - w.left;
  in.WindowHeight = w.bottom - w.top;
  in.SizeFrameX = GetSystemMetrics(SM_CXSIZEFRAME);
  in.SizeFrameY = GetSystemMetrics(SM_CYSIZEFRAME);
  in.FixedFrameX = GetSystemMetrics(SM_CXFIXEDFRAME);
  in.FixedFrameY = GetSystemMetrics(SM_CYFIXEDFRAME);
  in.CaptionHeight = GetSystemMetrics(SM_CYCAPTION);
  in.SmallCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION);
  R = ToRect(CaptionRect(in));
}

void TStyleForm::PaintCaption(HDC DC, bool Active, RECT& R) {
  GetCaptionRect(R);
  const int32_t w = R.right - R.left, h = R.bottom - R.top;
  if (w <= 0 || h <= 0 || !CaptionFont) return;
  TBitmap buffer(w, h, pf32bit);
  HDC bdc = buffer.Canvas();

  const bool hasIcon = CaptionHasIcon(BorderStyle(), BorderIcons());
  std::string text = Caption();
  SIZE extent{};
  {
    TSelectObject font(bdc, CaptionFont->Handle());
    GetTextExtentPoint32A(bdc, text.c_str(), static_cast<int>(text.size()), &extent);
  }
  RECT window;
  GetWindowRect(Handle(), &window);
  int32_t tab = CaptionTabWidth(extent.cx, hasIcon, w, window.right - window.left);

  TCaptionColors colors{Active ? ActiveLightColor : InactiveLightColor, Active ? ActiveDarkColor : InactiveDarkColor,
                        FaceColor, FaceDarkColor};
  std::vector<TRGB> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  RenderCaptionBackground(pixels, w, h, tab, colors);
  for (int32_t y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(buffer.ScanLine(y));
    const TRGB* src = pixels.data() + static_cast<size_t>(y) * w;
    for (int32_t x = 0; x < w; ++x) {
      TRGB c = src[x];  // red low; the surface wants blue low
      row[x] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
  }

  RECT r{1, 0, w, h};
  if (!MaximizedMDIChild()) {
    if (hasIcon) DrawCaptionIcon(bdc, r);
    DrawCaptionButtons(bdc, r);
  }
  DrawCaptionText(bdc, r, text, Active);
  BitBlt(DC, R.left, R.top, w, h, bdc, 0, 0, SRCCOPY);
}

void TStyleForm::DrawCaptionIcon(HDC DC, RECT& R) {
  HICON icon = Icon ? Icon : Application().Icon;
  if (!icon) icon = LoadIconA(nullptr, IDI_APPLICATION);
  int32_t s = R.bottom - R.top - 2;
  if (s <= 0) return;
  TIconHandle copy(static_cast<HICON>(CopyImage(icon, IMAGE_ICON, s, s, 0)));
  DrawIconEx(DC, R.left + 1, R.top + 1, copy ? copy.Get() : icon, s, s, 0, nullptr, DI_NORMAL);
  R.left += s + 3;
}

void TStyleForm::DrawCaptionText(HDC DC, RECT& R, const std::string& Text, bool Active) {
  RECT r = R;
  r.left += 2;
  TSelectObject font(DC, CaptionFont->Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, GetSysColor(Active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  // The caption is plain text: "&" and "%" show as they are.
  DrawTextA(DC, Text.c_str(), static_cast<int>(Text.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT);
}

void TStyleForm::DrawCaptionButtons(HDC DC, RECT& R) {
  TCaptionButtonInput in;
  in.Style = BorderStyle();
  in.Icons = BorderIcons();
  in.Maximized = IsZoomed(Handle());
  in.Minimized = IsIconic(Handle());
  in.NoClose = (GetClassLongPtrA(Handle(), GCL_STYLE) & CS_NOCLOSE) != 0;
  in.SmallButtonWidth = GetSystemMetrics(SM_CXSMSIZE);
  in.SmallIconWidth = GetSystemMetrics(SM_CXSMICON);
  in.CaptionHeight = GetSystemMetrics(SM_CYCAPTION);
  TEdges edges = ToEdges(R);
  for (const TCaptionButtonPlace& b : PlaceCaptionButtons(in, edges)) {
    static constexpr UINT kinds[] = {DFCS_CAPTIONCLOSE, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE, DFCS_CAPTIONMIN,
                                     DFCS_CAPTIONHELP};
    RECT r = ToRect(b.Rect);
    DrawFrameControl(DC, &r, DFC_CAPTION, kinds[static_cast<int>(b.Kind)] | (b.Inactive ? DFCS_INACTIVE : 0));
  }
  R = ToRect(edges);
}

// Messages.

void TStyleForm::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_SYSCOLORCHANGE:
      WMSysColorChange(M);
      return;
    case WM_ENDSESSION:
      WMEndSession(M);
      return;
  }
  if (CustomCaptionsOn && CaptionFont) {
    switch (M.Msg) {
      case WM_NCPAINT: WMNCPaint(M); return;
      case WM_NCACTIVATE: WMNCActivate(M); return;
      case WM_SIZE: WMSize(M); return;
      case WM_NCLBUTTONDOWN: WMNCLButtonDown(M); return;
      case WM_SYSCOMMAND: WMSysCommand(M); return;
      case WM_ENTERIDLE: WMEnterIdle(M); return;
      case WM_SETTEXT: WMSetText(M); return;
      case WM_SETCURSOR:
        if (WMSetCursor(M)) return;
        break;
      case WM_SETTINGCHANGE: WMSettingChange(M); return;
    }
  }
  TForm::WndProc(M);
}

void TStyleForm::WMNCPaint(TMessage& M) {
  RECT window;
  GetWindowRect(Handle(), &window);
  TRegionHandle region(CreateRectRgn(0, 0, 0, 0));
  auto update = reinterpret_cast<HRGN>(M.WParam);
  if (M.WParam == 1 || CombineRgn(region.Get(), update, nullptr, RGN_COPY) == ERROR)
    SetRectRgn(region.Get(), window.left, window.top, window.right, window.bottom);
  RECT caption;
  {
    TWindowDC dc(Handle(), true);
    PaintCaption(dc.Get(), IsCaptionActive(), caption);
  }
  // The system paints the rest of the frame, the caption left out.
  TRegionHandle painted(CreateRectRgn(window.left + caption.left, window.top + caption.top, window.left + caption.right,
                                      window.top + caption.bottom));
  CombineRgn(region.Get(), region.Get(), painted.Get(), RGN_DIFF);
  M.WParam = reinterpret_cast<WPARAM>(region.Get());
  TForm::WndProc(M);
}

void TStyleForm::WMNCActivate(TMessage& M) {
  TForm::WndProc(M);
  RepaintCaption(M.WParam != 0);
}

void TStyleForm::WMSize(TMessage& M) {
  TForm::WndProc(M);
  if (M.WParam == SIZE_MAXIMIZED || M.WParam == SIZE_RESTORED) RepaintCaption(IsCaptionActive());
}

void TStyleForm::WMNCLButtonDown(TMessage& M) {
  TForm::WndProc(M);
  RepaintCaption(IsCaptionActive());
}

void TStyleForm::WMSysCommand(TMessage& M) {
  if ((M.WParam & 0xFFF0) == SC_CONTEXTHELP) return TForm::WndProc(M);
  RepaintCaption(IsCaptionActive());
  TForm::WndProc(M);
  RepaintCaption(IsCaptionActive());
}

void TStyleForm::WMEnterIdle(TMessage& M) {
  RepaintCaption(IsCaptionActive());
  TForm::WndProc(M);
}

void TStyleForm::WMSetText(TMessage& M) {
  // A maximised MDI child shows its text in the main window's caption.
  TForm* target = this;
  if (MaximizedMDIChild()) target = Application().MainForm();
  auto* styled = dynamic_cast<TStyleForm*>(target);
  if (!styled || !styled->HandleAllocated() || !IsWindowVisible(styled->Handle())) return TForm::WndProc(M);
  // The system would paint its own caption with the new text: it paints into nothing.
  HWND w = styled->Handle();
  TRegionHandle empty(CreateRectRgn(0, 0, 0, 0));
  if (SetWindowRgn(w, empty.Get(), FALSE)) (void)empty.Release();  // the window owns it now
  TForm::WndProc(M);
  SetWindowRgn(w, nullptr, FALSE);
  styled->RepaintCaption(styled->IsCaptionActive());
}

bool TStyleForm::WMSetCursor(TMessage& M) {
  LPCSTR cursor = nullptr;
  switch (LOWORD(M.LParam)) {
    case HTLEFT:
    case HTRIGHT: cursor = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: cursor = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: cursor = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: cursor = IDC_SIZENESW; break;
    default: return false;
  }
  ::SetCursor(LoadCursorA(nullptr, cursor));
  M.Result = 1;
  return true;
}

void TStyleForm::SysColorsChanged() {
  UpdateCaptionStyle();
  if (CustomCaptionsOn && CaptionFont) UpdateCaptionColors();
}

void TStyleForm::WMSysColorChange(TMessage& M) {
  SysColorsChanged();
  if (FormStyle() == TFormStyle::fsMDIForm)
    for (TForm* child : MDIChildren())
      if (auto* s = dynamic_cast<TStyleForm*>(child)) s->SysColorsChanged();
  TForm::WndProc(M);
}

void TStyleForm::WMSettingChange(TMessage& M) {
  if (M.WParam == SPI_SETNONCLIENTMETRICS) UpdateCaptionFont();
  TForm::WndProc(M);
}

void TStyleForm::WMEndSession(TMessage& M) {
  if (M.WParam) {
    // The user is logged off or the system goes down: the questions were asked before.
    if (Application().OnEndSession) Application().OnEndSession();
    ExitProcess(0);
  }
  TForm::WndProc(M);
}

// Message dialogs.

TMessageForm::TMessageForm() { Font().AssignLogFont(NonClientMetrics().lfMessageFont); }

void TMessageForm::HelpButtonClick(TComponent& Sender) {
  if (Application().OnHelp) Application().OnHelp(HelpFile, HelpContext);
}

void TMessageForm::Paint() {
  if (DialogIcon) DrawIconEx(Canvas.Handle(), IconBounds.Left, IconBounds.Top, DialogIcon, 32, 32, 0, nullptr, DI_NORMAL);
  TStyleForm::Paint();
}

namespace {

struct TDialogButton {
  std::string Name, Caption;
  TModalResult Result;
  bool Default, Cancel, Help;
};

// Measures captions in the message font, as the dialog's buttons show them.
class TCaptionMeasure {
public:
  TCaptionMeasure() : screen_(nullptr) {
    font_.AssignLogFont(NonClientMetrics().lfMessageFont);
    select_.emplace(screen_.Get(), font_.Handle());
  }
  // "&" marks the accelerator and takes no room.
  int32_t Width(const std::string& Caption) {
    RECT r{0, 0, 0, 0};
    DrawTextA(screen_.Get(), Caption.c_str(), static_cast<int>(Caption.size()), &r, DT_CALCRECT | DT_LEFT | DT_SINGLELINE);
    return r.right - r.left;
  }

private:
  TWindowDC screen_;
  TFont font_;
  std::optional<TSelectObject> select_;
};

TComponentPtr<TMessageForm> BuildDialog(const std::string& Msg, TMsgDlgType DlgType,
                                        const std::vector<TDialogButton>& Buttons,
                                        const std::vector<int32_t>& CaptionWidths) {
  TComponentPtr<TMessageForm> f = NewFormInCode<TMessageForm>();
  f->SetBorderStyle(TFormBorderStyle::bsDialog);
  f->Position = TPosition::poScreenCenter;

  TWindowDC screen(nullptr);
  TSelectObject font(screen.Get(), f->Font().Handle());
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE avg{};
  GetTextExtentPoint32A(screen.Get(), letters, 52, &avg);
  RECT text{0, 0, Screen().Width() / 2, 0};
  DrawTextA(screen.Get(), Msg.c_str(), static_cast<int>(Msg.size()), &text,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);

  static const LPCSTR icons[] = {IDI_EXCLAMATION, IDI_HAND, IDI_ASTERISK, IDI_QUESTION};
  TMessageDialogInput in;
  in.CharWidth = avg.cx / 52;
  in.CharHeight = avg.cy;
  in.TextWidth = text.right;
  in.TextHeight = text.bottom;
  in.HasIcon = DlgType != TMsgDlgType::mtCustom;
  in.CaptionWidths = CaptionWidths;
  TMessageDialogLayout l = LayoutMessageDialog(in);

  f->SetClientSize(l.ClientWidth, l.ClientHeight);
  int32_t captionId = MsgDlgCaptionId(DlgType);
  f->SetCaption(captionId ? LoadResString(captionId) : Application().Title);
  if (in.HasIcon) {
    f->DialogIcon = LoadIconA(nullptr, icons[static_cast<int>(DlgType)]);
    f->IconBounds = l.Icon;
  }
  TLabel& label = f->Create<TLabel>();
  label.Name = "Message";
  label.AutoSize = false;
  label.WordWrap = true;
  label.ShowAccelChar = false;  // the message is plain text
  label.SetBounds(l.Text.Left, l.Text.Top, l.Text.Width, l.Text.Height);
  label.SetCaption(Msg);
  label.SetParent(f.get());
  for (size_t i = 0; i < Buttons.size(); ++i) {
    const TDialogButton& b = Buttons[i];
    TButton& button = f->Create<TButton>();
    button.Name = b.Name;
    button.SetCaption(b.Caption);
    button.ModalResult = b.Result;
    button.Default = b.Default;
    button.Cancel = b.Cancel;
    if (b.Help) button.OnClick = Event(f.get(), &TMessageForm::HelpButtonClick);
    const TBounds& r = l.Buttons[i];
    button.SetBounds(r.Left, r.Top, r.Width, r.Height);
    button.SetParent(f.get());
    if (b.Default) f->SetActiveControl(&button);
  }
  return f;
}

}  // namespace

TComponentPtr<TMessageForm> CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  static constexpr const char* names[MsgDlgBtnCount] = {"Yes",   "No",    "YesToAll", "NoToAll", "All",  "OK",
                                                        "Abort", "Retry", "Ignore",   "Cancel",  "Help"};
  int def = DefaultMsgDlgButton(Buttons), cancel = CancelMsgDlgButton(Buttons);
  std::vector<TDialogButton> buttons;
  std::vector<int32_t> widths;
  TCaptionMeasure measure;
  for (int b = 0; b < MsgDlgBtnCount; ++b) {
    if (!(Buttons & (1u << b))) continue;
    auto btn = static_cast<TMsgDlgBtn>(b);
    std::string caption = LoadResString(MsgDlgButtonCaptionId(btn));
    if (ButtonCaptionWidths[b] == 0) ButtonCaptionWidths[b] = measure.Width(caption);
    widths.push_back(ButtonCaptionWidths[b]);
    buttons.push_back({names[b], caption, MsgDlgButtonResult(btn), b == def, b == cancel, btn == mbHelp});
  }
  return BuildDialog(Msg, DlgType, buttons, widths);
}

TComponentPtr<TMessageForm> CreateCustomButtonDialog(const std::string& Msg, TMsgDlgType DlgType,
                                                     const std::vector<std::string>& Captions, int32_t CancelNumber) {
  int32_t count = static_cast<int32_t>(Captions.size());
  int32_t cancel = ClampCancelNumber(CancelNumber, count);
  std::vector<TDialogButton> buttons;
  std::vector<int32_t> widths;
  TCaptionMeasure measure;
  for (int32_t i = 0; i < count; ++i) {
    widths.push_back(measure.Width(Captions[i]));
    buttons.push_back({"Button" + std::to_string(i + 1), Captions[i], -(i + 1), i == 0, i + 1 == cancel, false});
  }
  return BuildDialog(Msg, DlgType, buttons, widths);
}

TModalResult MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx,
                           int32_t X, int32_t Y, const std::string& HelpFileName) {
  TComponentPtr<TMessageForm> f = CreateMessageDialog(Msg, DlgType, Buttons);
  f->HelpContext = HelpCtx;
  f->HelpFile = HelpFileName;
  if (X >= 0 || Y >= 0) {
    f->Position = TPosition::poDesigned;
    f->SetBounds(X >= 0 ? X : f->Left(), Y >= 0 ? Y : f->Top(), f->Width(), f->Height());
  }
  return f->ShowModal();
}

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx) {
  return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1);
}

void ShowMessage(const std::string& Msg) { MessageDlg(Msg, TMsgDlgType::mtCustom, MsgButtons({mbOK}), 0); }

int32_t CustomButtonDlg(const std::string& Msg, TMsgDlgType DlgType, const std::vector<std::string>& Captions,
                        int32_t CancelNumber) {
  TComponentPtr<TMessageForm> f = CreateCustomButtonDialog(Msg, DlgType, Captions, CancelNumber);
  return CustomButtonResult(f->ShowModal());
}

// The exception handler.

void ShowExceptionMessage(TComponent& Sender, const std::exception& E) {
  try {
    MessageDlg(WithFullStop(E.what()), TMsgDlgType::mtError, MsgButtons({mbOK}), 0);
  } catch (...) {
    MessageBoxA(nullptr, "Exception", nullptr, MB_OK | MB_ICONERROR);
  }
}

TAccessViolation AccessViolationParts(const EXCEPTION_RECORD& Record) {
  TAccessViolation f;
  f.CodeAddress = static_cast<int32_t>(reinterpret_cast<intptr_t>(Record.ExceptionAddress));
  if (Record.NumberParameters >= 2) {
    f.Read = Record.ExceptionInformation[0] == 0;
    f.TargetAddress = static_cast<int32_t>(Record.ExceptionInformation[1]);
  }
  HMODULE module = nullptr;
  // A nil code address lies in no module.
  if (std::abs(static_cast<long long>(f.CodeAddress)) >= 1024 &&
      GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCSTR>(Record.ExceptionAddress), &module)) {
    char path[MAX_PATH] = {};
    if (GetModuleFileNameA(module, path, MAX_PATH)) {
      const char* name = std::strrchr(path, '\\');
      f.Module = name ? name + 1 : path;
    }
  }
  return f;
}

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER PreviousFilter = nullptr;
bool FilterInstalled = false;
volatile LONG Faulting = 0;

LONG WINAPI AccessViolationFilter(EXCEPTION_POINTERS* P) {
  if (P->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
    return PreviousFilter ? PreviousFilter(P) : EXCEPTION_CONTINUE_SEARCH;
  // A second fault while the first is shown ends the program at once.
  if (InterlockedExchange(&Faulting, 1)) TerminateProcess(GetCurrentProcess(), 3);
  std::string text = WithFullStop(AccessViolationText(AccessViolationParts(*P->ExceptionRecord)));
  try {
    MessageDlg(text, TMsgDlgType::mtError, MsgButtons({mbOK}), 0);
  } catch (...) {
    MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONERROR);
  }
  ExitProcess(3);
}

}  // namespace

void InstallAccessViolationHandler() {
  if (FilterInstalled) return;
  FilterInstalled = true;
  PreviousFilter = SetUnhandledExceptionFilter(AccessViolationFilter);
}

// The MDI client without scroll bars.

namespace {

LRESULT CALLBACK MDIClientWndProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Window, GWLP_USERDATA));
  if (Msg == WM_NCCALCSIZE) {
    LONG_PTR style = GetWindowLongPtrA(Window, GWL_STYLE);
    if (style & (WS_HSCROLL | WS_VSCROLL)) SetWindowLongPtrA(Window, GWL_STYLE, style & ~(WS_HSCROLL | WS_VSCROLL));
  }
  return CallWindowProcA(previous, Window, Msg, WParam, LParam);
}

}  // namespace

void SubclassMDIClient(TForm& Form) {
  HWND client = Form.ClientHandle();
  if (!client || GetWindowLongPtrA(client, GWLP_USERDATA) != 0) return;
  LONG_PTR previous = SetWindowLongPtrA(client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MDIClientWndProc));
  SetWindowLongPtrA(client, GWLP_USERDATA, previous);
  // The client was made with both scroll bars: its frame is computed again without them.
  SetWindowPos(client, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
