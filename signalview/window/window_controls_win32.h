#pragma once

#include <windows.h>

// What SignalView's Win32 windows share in making themselves: a top-level
// window's class on the dialog colour with the arrow cursor, and a child
// control at its id, placed later by the window's layout.

// Registers `className` for `procedure`; a class already registered stays
// as it is.
void RegisterFrameClass(HINSTANCE instance, WNDPROC procedure, const wchar_t* className);

HWND CreateChild(HWND parent, DWORD exStyle, const wchar_t* className, const wchar_t* text,
                 DWORD style, int id);
