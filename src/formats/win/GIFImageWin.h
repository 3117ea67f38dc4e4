// The GIF module's start-up work at the Windows edge: the "GIF Image" clipboard format,
// the display-depth question of the dithering rule, and the idle thread object the module
// keeps for its lifetime.
#pragma once
#include <windows.h>

// Registers the clipboard format (with the picture formats, for the GIF picture class),
// measures the screen into GIFPaletteDisplay and creates the idle thread, suspended.
// Calling it again does nothing.
void InitGIFImage();
// Removes the clipboard registration and frees the idle thread.
void DoneGIFImage();
// The registered "GIF Image" clipboard format; 0 before InitGIFImage.
UINT GIFClipboardFormat();
// Whether a screen of that depth dithers GIF frames: fewer than 9 bits per pixel.
bool IsPaletteDisplay(int BitsPerPixel, int Planes);
// Whether the idle thread exists.
bool GIFIdleThreadExists();
