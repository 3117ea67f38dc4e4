#include "Threads.h"

#include <deque>
#include <exception>
#include <mutex>

#include "Exceptions.h"
#include "Forms.h"
#include "Streams.h"

namespace {

struct TSyncRequest {
  const std::function<void()>* Call;
  std::exception_ptr Error;
  HANDLE Done;
};

std::mutex SyncLock;
std::deque<TSyncRequest*>* SyncQueue = nullptr;  // made by SetMainThread
DWORD MainThreadId = 0;
// Set while requests wait: wakes WaitFor on the user-interface thread.
TKernelHandle SyncSignal;

}  // namespace

void SetMainThread() {
  MainThreadId = GetCurrentThreadId();
  if (!SyncSignal) SyncSignal.Reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  std::lock_guard<std::mutex> guard(SyncLock);
  if (!SyncQueue) SyncQueue = new std::deque<TSyncRequest*>;
}

void ReleaseSynchronize() {
  std::lock_guard<std::mutex> guard(SyncLock);
  delete SyncQueue;
  SyncQueue = nullptr;
  SyncSignal.Reset();
}

bool IsMainThread() { return GetCurrentThreadId() == MainThreadId; }

void CheckSynchronize() {
  for (;;) {
    TSyncRequest* r = nullptr;
    {
      std::lock_guard<std::mutex> guard(SyncLock);
      if (!SyncQueue || SyncQueue->empty()) return;
      r = SyncQueue->front();
      SyncQueue->pop_front();
    }
    try {
      (*r->Call)();
    } catch (...) {
      r->Error = std::current_exception();
    }
    SetEvent(r->Done);
  }
}

TEvent::TEvent(bool ManualReset, bool InitialState)
    : handle_(CreateEventA(nullptr, ManualReset, InitialState, nullptr)) {
  if (!handle_) throw Exception("Cannot create an event: " + LastErrorMessage());
}

void TEvent::SetEvent() { ::SetEvent(handle_.Get()); }
void TEvent::ResetEvent() { ::ResetEvent(handle_.Get()); }

TWaitResult TEvent::WaitFor(DWORD Timeout) {
  switch (WaitForSingleObject(handle_.Get(), Timeout)) {
    case WAIT_OBJECT_0: return TWaitResult::wrSignaled;
    case WAIT_TIMEOUT: return TWaitResult::wrTimeout;
    default: return TWaitResult::wrError;
  }
}

TThread::TThread() {
  DWORD id;
  handle_.Reset(CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &id));
  if (!handle_) throw Exception("Thread creation error: " + LastErrorMessage());
}

TThread::~TThread() {
  // A thread never started runs to its end without Execute.
  terminated_ = true;
  Start();
  WaitForSingleObject(handle_.Get(), INFINITE);
}

DWORD WINAPI TThread::ThreadProc(void* Self) {
  auto* t = static_cast<TThread*>(Self);
  try {
    if (!t->terminated_ || t->executeWhenTerminated_) t->Execute();
  } catch (...) {
    // A thread's own errors end it; it has no one to tell.
  }
  t->finished_ = true;
  return 0;
}

void TThread::Start() {
  if (started_) return;
  started_ = true;
  ResumeThread(handle_.Get());
}

DWORD TThread::WaitFor() {
  if (!started_) executeWhenTerminated_ = true;
  Start();
  HANDLE h = handle_.Get();
  if (IsMainThread() && SyncSignal) {
    HANDLE handles[2] = {h, SyncSignal.Get()};
    while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) CheckSynchronize();
  } else {
    WaitForSingleObject(h, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeThread(h, &code);
  return code;
}

void TThread::Synchronize(const std::function<void()>& Call) {
  if (IsMainThread()) {
    Call();
    return;
  }
  TKernelHandle done(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  TSyncRequest request{&Call, nullptr, done.Get()};
  {
    std::lock_guard<std::mutex> guard(SyncLock);
    if (!SyncQueue) throw Exception("The window layer has not been started");
    SyncQueue->push_back(&request);
  }
  ::SetEvent(SyncSignal.Get());
  PostMessageA(Application().UtilityWindow(), WM_APP_SYNCHRONIZE, 0, 0);
  WaitForSingleObject(done.Get(), INFINITE);
  if (request.Error) std::rethrow_exception(request.Error);
}
