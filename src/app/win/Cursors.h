// The program's own cursors, screen cursor numbers 1 to 7, from its cursor resources.
#pragma once
#include <cstdint>

enum : int32_t {
  crBoxSelect = 1, crMove = 2, crDrawRectangle = 3, crHand = 4, crZoom = 5, crColorSelect = 6, crPen = 7
};

// Start-up work of the module (after the window layer's).
void LoadCustomCursors();
