// TLinearGraphic at the Windows edge: drawing on a canvas and the clipboard data of a
// picture, so that every registered format (plug-ins included) is drawn, copied and pasted
// like a bitmap. Windows tree only.
#pragma once
#include <windows.h>

#include "Graphics.h"
#include "Handles.h"
#include "LinarGraphic.h"

// The whole image stretched into Rect, COLORONCOLOR (no smoothing). An empty picture raises
// "Unsupported pixel format".
void DrawGraphic(const TLinearGraphic& Graphic, TCanvas& Canvas, const RECT& Rect);
// The picture's clipboard data: Format becomes CF_DIB and the result is a packed DIB (16- and
// 32-bit images as 24-bit ones) for the clipboard to own; empty for an empty picture.
TGlobalHandle SaveToClipboardFormat(const TLinearGraphic& Graphic, UINT& Format);
// Image takes clipboard data in CF_DIB (a global block) or CF_BITMAP (a bitmap handle,
// drawn into a 24-bit copy); other formats raise "Unsupported clipboard format". The data
// stay the caller's.
void LoadFromClipboardFormat(TLinearGraphic& Graphic, UINT Format, HANDLE Data);
