// The one global progress report: long image operations call ReportProgress with a
// percentage from 0 to 100; the main window sets the callback. Safe from any thread.
#pragma once
#include <functional>

using TProgressCallback = std::function<void(int Percent)>;

void SetProgressCallback(TProgressCallback Callback);
bool HasProgressCallback();
// Calls the callback, when one is set, with Percent.
void ReportProgress(int Percent);
