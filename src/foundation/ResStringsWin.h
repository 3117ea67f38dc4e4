// The module that resource strings and form descriptions are read from.
#pragma once
#include <windows.h>

#include "ResStrings.h"

// Makes Module (nullptr: the program itself) the source of resource strings.
void SetResourceModule(HINSTANCE Module);
HINSTANCE ResourceModule();
