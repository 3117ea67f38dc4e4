// Images from a scanner or camera through the TWAIN source manager ("TWAIN_32.DLL" in the
// Windows folder, protocol 1.6). Each operation loads the manager, walks the TWAIN states up
// and back down to 1 and unloads it again; nothing stays loaded between two calls.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "Exceptions.h"

GLIM_EXCEPTION(ETWAINError, Exception);

// Receives each transferred image as a packed DIB in global memory and owns it.
using TTwainImageEvent = std::function<void(HGLOBAL DIB)>;

// 1 manager not loaded, 2 loaded, 3 open, 4 source open, 5 source enabled, 6 transfer
// ready, 7 transferring.
extern int32_t TwainState;

// The source manager's file; empty: "TWAIN_32.DLL" in the Windows folder. Tests point it
// elsewhere.
extern std::string TwainManagerPath;

// How often a transfer that the source keeps failing is requested before the acquisition
// gives up.
constexpr int32_t MaxTransferAttempts = 3;

// The manager's dialog that chooses the default source; false when the user cancelled.
// Raises ETWAINError when the manager cannot be loaded or opened.
bool SelectTwainSource(HWND Window);

// One acquisition with the default source and its own dialog, Window disabled meanwhile:
// ends after the first batch of transfers that delivered an image, when the user closes the
// source's dialog, when a transfer keeps failing, or on the quit message (which is posted
// again for the caller's loop). Nothing happens without OnImage. Raises ETWAINError when a
// step up fails; every path ends in state 1 with Window enabled.
void AcquireTwainImages(HWND Window, const TTwainImageEvent& OnImage);
