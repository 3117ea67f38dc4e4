#include "Progress.h"

#include <memory>
#include <mutex>

namespace {
std::mutex Lock;
std::shared_ptr<const TProgressCallback> Current;
}  // namespace

void SetProgressCallback(TProgressCallback Callback) {
  auto next = Callback ? std::make_shared<const TProgressCallback>(std::move(Callback)) : nullptr;
  std::lock_guard<std::mutex> guard(Lock);
  Current = std::move(next);
}

bool HasProgressCallback() {
  std::lock_guard<std::mutex> guard(Lock);
  return Current != nullptr;
}

void ReportProgress(int Percent) {
  std::shared_ptr<const TProgressCallback> cb;
  {
    std::lock_guard<std::mutex> guard(Lock);
    cb = Current;
  }
  if (cb) (*cb)(Percent);
}
