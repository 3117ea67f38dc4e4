// The colour picker: the system's colour dialog, with the user's custom colours kept for
// the rest of the run (not saved).
#pragma once
#include <string>

#include "Graphics.h"

// The custom colours in their text form, one "ColorA=RRGGBB" line per entry (A..P, the
// value as the system's COLORREF in hexadecimal, red in the low byte); empty at start.
extern std::string CustomColors;

// True when the user confirmed; Color then holds the chosen colour.
bool SelectColor(TColor& Color, bool FullOpen);
