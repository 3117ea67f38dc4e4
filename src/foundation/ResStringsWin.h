// The module that resource strings and form descriptions are read from.
#pragma once
#include <windows.h>

#include "ResStrings.h"

// Makes Module (nullptr or the program's own handle: the program itself) the source of
// resource strings and form descriptions. A previous module other than the program is
// unloaded: the slot owns the language file it was given.
void SetResourceModule(HINSTANCE Module);
HINSTANCE ResourceModule();
