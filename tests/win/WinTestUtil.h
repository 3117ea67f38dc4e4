// Helpers of the Windows tests: the window layer started once, message pumping, driving
// modal dialogs from a timer, held keys, and the pixels of a window.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "CommonDialogs.h"
#include "Forms.h"
#include "Graphics.h"

// Starts the window layer (once per test program).
void StartVcl();

// Handles messages until Done() holds; false when TimeoutMs passed first.
bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs = 5000);
void PumpFor(int Milliseconds);

// Runs one action on each modal form that comes up, in order of appearance, and records
// what each one showed; each form counts once in a driver's life. Destroying the driver
// stops it.
class TModalDriver {
public:
  using TAction = std::function<void(TForm& Dialog)>;
  TModalDriver();
  ~TModalDriver();
  TModalDriver(const TModalDriver&) = delete;
  TModalDriver& operator=(const TModalDriver&) = delete;
  void Then(TAction Action) { actions_.push_back(std::move(Action)); }

  struct TSeen {
    std::string Caption;
    std::string Text;                  // the message of a message dialog
    std::vector<std::string> Buttons;  // captions, left to right
    std::string DefaultButton, CancelButton;
    bool HasIcon = false;
  };
  const std::vector<TSeen>& Seen() const { return seen_; }

private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void Look();
  std::deque<TAction> actions_;
  std::vector<TSeen> seen_;
  using TKnown = std::pair<TForm*, HWND>;
  std::vector<TKnown> known_;
  UINT_PTR timer_ = 0;
};

// The visible system dialog (#32770) of this process, polled from another thread; nullptr
// when none came up within TimeoutMs.
HWND WaitForOwnDialog(int TimeoutMs);

// A system dialog (print, source selection) is modal inside the call that shows it: another
// thread finds it (the first visible dialog of this process) and presses OK or Cancel.
class TSystemDialogDriver {
public:
  explicit TSystemDialogDriver(bool Accept);
  ~TSystemDialogDriver();
  TSystemDialogDriver(const TSystemDialogDriver&) = delete;
  TSystemDialogDriver& operator=(const TSystemDialogDriver&) = delete;
  // Waits for the driver; whether a dialog came up.
  bool Finish();

private:
  void Run();
  bool accept_;
  std::atomic<bool> found_{false};
  std::thread thread_;
};

// Runs Call once, Milliseconds from now, from the message loop that is running then.
void RunLater(int Milliseconds, std::function<void()> Call);

// Makes the file dialog take Name (in its starting folder) and close as soon as it shows.
void ChooseFileOnShow(TOpenDialog& Dialog, const std::string& Name);

// Posts a key press (down and up) to the window with the focus in Form, as typed.
void PressKey(TForm& Form, WORD Key);
// Holds modifier keys down in this thread's key state while the object lives.
class THeldKeys {
public:
  explicit THeldKeys(std::initializer_list<int> Keys);
  ~THeldKeys();

private:
  BYTE saved_[256];
};

// The pixels of a window as it shows them, 0x00RRGGBB; the whole window with its frame
// when WholeWindow is set.
class TWindowPixels {
public:
  TWindowPixels(HWND Window, bool WholeWindow);
  uint32_t At(int32_t X, int32_t Y);
  int32_t Width() const { return surface_.Width(); }
  int32_t Height() const { return surface_.Height(); }

private:
  TBitmap surface_;
};

// 0x00RRGGBB of a COLORREF (red in the low byte).
inline uint32_t RgbOf(COLORREF C) { return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF); }

// Empties the clipboard and puts the given formats on it (a null handle: rendered on
// request). Owner is the window that owns them; without one a hidden window is made for the
// call and destroyed after it.
void PutOnClipboard(std::initializer_list<std::pair<UINT, HANDLE>> Formats, HWND Owner = nullptr);
// A movable global memory block holding Data.
HGLOBAL GlobalCopy(const std::vector<uint8_t>& Data);

// The folder of the test program, with its trailing backslash; the program and its
// language files are built beside it.
std::string ProgramFolder();
// The folder of what only the tests use (the sample plug-in, test language files), with
// its trailing separator; it lies apart from the program, which would take those up.
inline std::string TestFixtureFolder() { return GLIM_TEST_FIXTURES; }

// Other processes' windows, for tests that start a program and drive it from outside.
// Polls Done (without pumping messages) until it holds; false after TimeoutMs.
bool WaitFor(const std::function<bool()>& Done, int TimeoutMs = 15000);
std::string WindowText(HWND Window);
std::string ClassOf(HWND Window);
// The visible top-level windows of a process.
std::vector<HWND> WindowsOf(DWORD Process);
HWND FindWindowOf(DWORD Process, const std::function<bool(HWND)>& Match);
