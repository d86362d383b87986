#pragma once

#include <windows.h>

#include "common/monitor_dpi_win32.h"

// What SignalView's Win32 windows share of the screen's density: the
// process is aware of each monitor's dots per inch (its manifest says
// so), and each window lays itself out and takes its fonts at its own
// (DpiOf).

// Moved to a monitor of another dpi, or that monitor's dpi changed: the
// frame takes the place and size that WM_DPICHANGED's `lParam` suggests.
void TakeSuggestedPlace(HWND frame, LPARAM lParam);

// The system's font for messages at `points` on `dpi`.
HFONT MessageFont(int points, UINT dpi, bool bold);
// A font whose letters are all as wide, for text set in columns.
HFONT FixedPitchFont(int points, UINT dpi);
