// Threads, critical sections and events over the Win32 objects. A thread starts
// suspended; Synchronize runs a call on the user-interface thread and waits for it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>

#include "Handles.h"

// Posted to the application's window when a thread waits in Synchronize.
inline constexpr UINT WM_APP_SYNCHRONIZE = WM_APP + 0x101;

// Runs the calls that threads wait for (the user-interface thread's message loop and
// TThread::WaitFor do this).
void CheckSynchronize();

class TCriticalSection {
public:
  TCriticalSection() { InitializeCriticalSection(&cs_); }
  ~TCriticalSection() { DeleteCriticalSection(&cs_); }
  TCriticalSection(const TCriticalSection&) = delete;
  TCriticalSection& operator=(const TCriticalSection&) = delete;
  void Enter() { EnterCriticalSection(&cs_); }
  void Leave() { LeaveCriticalSection(&cs_); }

private:
  CRITICAL_SECTION cs_;
};

// Holds a critical section for the life of the object.
class TLock {
public:
  explicit TLock(TCriticalSection& Section) : s_(Section) { s_.Enter(); }
  ~TLock() { s_.Leave(); }
  TLock(const TLock&) = delete;
  TLock& operator=(const TLock&) = delete;

private:
  TCriticalSection& s_;
};

enum class TWaitResult : uint8_t { wrSignaled, wrTimeout, wrError };

class TEvent {
public:
  TEvent(bool ManualReset, bool InitialState);
  void SetEvent();
  void ResetEvent();
  TWaitResult WaitFor(DWORD Timeout = INFINITE);
  HANDLE Handle() const { return handle_.Get(); }

private:
  TKernelHandle handle_;
};

class TThread {
public:
  TThread();
  // A running thread must have ended (Terminate, then WaitFor) before its object goes:
  // the destructor waits for it but the derived part is already gone by then.
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Start();
  bool Started() const { return started_; }
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Waits until Execute has returned; a thread that was never started is started so that
  // it can end. On the user-interface thread the calls the thread synchronises still run.
  DWORD WaitFor();
  bool Finished() const { return finished_; }

protected:
  virtual void Execute() = 0;
  // Runs Call on the user-interface thread and waits; its exception is raised here.
  void Synchronize(const std::function<void()>& Call);

private:
  static DWORD WINAPI ThreadProc(void* Self);
  TKernelHandle handle_;
  volatile bool terminated_ = false;
  volatile bool finished_ = false;
  bool started_ = false;
  bool executeWhenTerminated_ = false;  // WaitFor started it: Execute sees Terminated
};

// The user-interface thread: the one that started the window layer (VclStartup calls
// SetMainThread, VclShutdown ReleaseSynchronize).
bool IsMainThread();
void SetMainThread();
void ReleaseSynchronize();
