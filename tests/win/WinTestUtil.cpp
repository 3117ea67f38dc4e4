#include "WinTestUtil.h"

#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "StdControls.h"
#include "win/StyleFormWin.h"

void StartVcl() { VclStartup(); }

bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs) {
  DWORD start = GetTickCount();
  while (!Done()) {
    if (static_cast<int>(GetTickCount() - start) > TimeoutMs) return false;
    Application().ProcessMessages();
    if (!Done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

void PumpFor(int Milliseconds) {
  DWORD start = GetTickCount();
  PumpUntil([&] { return static_cast<int>(GetTickCount() - start) >= Milliseconds; }, Milliseconds + 1000);
}

namespace {
TModalDriver* Driver = nullptr;
}

TModalDriver::TModalDriver() {
  Driver = this;
  timer_ = SetTimer(nullptr, 0, 20, Tick);
}

TModalDriver::~TModalDriver() {
  KillTimer(nullptr, timer_);
  Driver = nullptr;
}

void CALLBACK TModalDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (Driver) Driver->Look();
}

void TModalDriver::Look() {
  for (TForm* f : Screen().Forms()) {
    if (!f->Modal() || !f->HandleAllocated() || !IsWindowVisible(f->Handle())) continue;
    // A form freed between two looks may leave its address to the next one: the window
    // tells them apart.
    const TKnown id{f, f->Handle()};
    if (std::find(known_.begin(), known_.end(), id) != known_.end()) continue;
    known_.push_back(id);
    TSeen seen;
    seen.Caption = f->Caption();
    for (TControl* c : f->Controls()) {
      if (auto* b = dynamic_cast<TButton*>(c)) {
        seen.Buttons.push_back(b->Caption());
        if (b->Default) seen.DefaultButton = b->Caption();
        if (b->Cancel) seen.CancelButton = b->Caption();
      } else if (auto* l = dynamic_cast<TLabel*>(c)) {
        seen.Text = l->Caption();
      }
    }
    if (auto* m = dynamic_cast<TMessageForm*>(f)) seen.HasIcon = m->DialogIcon != nullptr;
    seen_.push_back(seen);
    if (!actions_.empty()) {
      TAction a = std::move(actions_.front());
      actions_.pop_front();
      a(*f);
    }
  }
  // Forms that are gone (their address may be used again).
  std::erase_if(known_, [](const TKnown& k) {
    const auto& forms = Screen().Forms();
    return std::find(forms.begin(), forms.end(), k.first) == forms.end();
  });
}

namespace {
std::map<UINT_PTR, std::function<void()>> Later;
void CALLBACK LaterTick(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  auto it = Later.find(Id);
  if (it == Later.end()) return;
  std::function<void()> call = std::move(it->second);
  Later.erase(it);
  call();
}
}  // namespace

void RunLater(int Milliseconds, std::function<void()> Call) {
  UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(Milliseconds), LaterTick);
  Later[id] = std::move(Call);
}

void PressKey(TForm& Form, WORD Key) {
  HWND target = GetFocus();
  if (!target || (target != Form.Handle() && !IsChild(Form.Handle(), target))) target = Form.Handle();
  UINT scan = MapVirtualKeyA(Key, 0);
  PostMessageA(target, WM_KEYDOWN, Key, 1 | (scan << 16));
  PostMessageA(target, WM_KEYUP, Key, 1 | (scan << 16) | 0xC0000000u);
}

THeldKeys::THeldKeys(std::initializer_list<int> Keys) {
  GetKeyboardState(saved_);
  BYTE state[256];
  std::copy(std::begin(saved_), std::end(saved_), state);
  for (int k : Keys) state[k] = 0x80;
  SetKeyboardState(state);
}

THeldKeys::~THeldKeys() { SetKeyboardState(saved_); }

TWindowPixels::TWindowPixels(HWND Window, bool WholeWindow) {
  RECT r;
  if (WholeWindow)
    GetWindowRect(Window, &r);
  else
    GetClientRect(Window, &r);
  surface_.SetPixelFormat(pf32bit);
  surface_.SetSize(r.right - r.left, r.bottom - r.top);
  TWindowDC dc(Window, WholeWindow);
  BitBlt(surface_.Canvas(), 0, 0, surface_.Width(), surface_.Height(), dc.Get(), 0, 0, SRCCOPY);
}

uint32_t TWindowPixels::At(int32_t X, int32_t Y) {
  return reinterpret_cast<const uint32_t*>(surface_.ScanLine(Y))[X] & 0xFFFFFF;
}

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s = path;
  return s.substr(0, s.rfind('\\') + 1);
}

void PutOnClipboard(std::initializer_list<std::pair<UINT, HANDLE>> Formats, HWND Owner) {
  HWND owner = Owner ? Owner : CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  for (const auto& [format, handle] : Formats) {
    SetClipboardData(format, handle);
    EXPECT_TRUE(IsClipboardFormatAvailable(format)) << format;
  }
  CloseClipboard();
  if (!Owner) DestroyWindow(owner);
}

HGLOBAL GlobalCopy(const std::vector<uint8_t>& Data) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, Data.size());
  std::memcpy(GlobalLock(h), Data.data(), Data.size());
  GlobalUnlock(h);
  return h;
}

void ChooseFileOnShow(TOpenDialog& Dialog, const std::string& Name) {
  Dialog.OnShow = [&Dialog, Name](TComponent&) {
    SendMessageA(Dialog.Handle(), CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(Name.c_str()));
    PostMessageA(Dialog.Handle(), WM_COMMAND, IDOK, 0);
  };
}

bool WaitFor(const std::function<bool()>& Done, int TimeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string WindowText(HWND Window) {
  char text[512] = {};
  GetWindowTextA(Window, text, sizeof text);
  return text;
}

std::string ClassOf(HWND Window) {
  char name[128] = {};
  GetClassNameA(Window, name, sizeof name);
  return name;
}

namespace {
struct TWindowSearch {
  DWORD Process;
  std::vector<HWND> Found;
};

BOOL CALLBACK CollectWindow(HWND Window, LPARAM Search) {
  auto* s = reinterpret_cast<TWindowSearch*>(Search);
  DWORD pid = 0;
  GetWindowThreadProcessId(Window, &pid);
  if (pid == s->Process && IsWindowVisible(Window)) s->Found.push_back(Window);
  return TRUE;
}
}  // namespace

std::vector<HWND> WindowsOf(DWORD Process) {
  TWindowSearch search{Process, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

HWND FindWindowOf(DWORD Process, const std::function<bool(HWND)>& Match) {
  for (HWND w : WindowsOf(Process))
    if (Match(w)) return w;
  return nullptr;
}

namespace {

BOOL CALLBACK FindOwnDialog(HWND Window, LPARAM Found) {
  DWORD process = 0;
  GetWindowThreadProcessId(Window, &process);
  char name[16] = {};
  GetClassNameA(Window, name, sizeof name);
  if (process != GetCurrentProcessId() || !IsWindowVisible(Window) || std::string(name) != "#32770") return TRUE;
  *reinterpret_cast<HWND*>(Found) = Window;
  return FALSE;
}

}  // namespace

TSystemDialogDriver::TSystemDialogDriver(bool Accept) : accept_(Accept), thread_([this] { Run(); }) {}

TSystemDialogDriver::~TSystemDialogDriver() { Finish(); }

bool TSystemDialogDriver::Finish() {
  if (thread_.joinable()) thread_.join();
  return found_;
}

HWND WaitForOwnDialog(int TimeoutMs) {
  HWND dialog = nullptr;
  for (int waited = 0; waited < TimeoutMs && !dialog; waited += 50) {
    Sleep(50);
    EnumWindows(FindOwnDialog, reinterpret_cast<LPARAM>(&dialog));
  }
  return dialog;
}

void TSystemDialogDriver::Run() {
  HWND dialog = WaitForOwnDialog(5000);
  if (!dialog) return;
  found_ = true;
  Sleep(300);  // let the dialog fill in its lists
  PostMessageA(dialog, WM_COMMAND, accept_ ? IDOK : IDCANCEL, 0);
}
