// The program's entry point; all the work is the main sequence of module Main.
#include <windows.h>

#include "win/Main.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return RunProgram(); }
