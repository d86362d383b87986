#pragma once

#include <windows.h>

// The dots per inch of the window's monitor, where the system says, else
// the system's: for the window programs, which are aware of each
// monitor's density (their manifest says so) and lay themselves out at it.
UINT DpiOf(HWND window);
