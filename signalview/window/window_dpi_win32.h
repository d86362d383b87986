#pragma once

#include <windows.h>

// What SignalView's Win32 windows share of the screen's density: the
// process is aware of each monitor's dots per inch (its manifest says
// so), and each window lays itself out and takes its fonts at its own.

// The dots per inch of the window's monitor, where the system says, else
// the system's.
UINT DpiOf(HWND window);

// The system's font for messages at `points` on `dpi`.
HFONT MessageFont(int points, UINT dpi, bool bold);
// A font whose letters are all as wide, for text set in columns.
HFONT FixedPitchFont(int points, UINT dpi);
