#!/bin/sh
# Makes the Wine prefix WINEPREFIX for the window's tests: a fresh one whose
# windows Wine does not hand to a window manager.
set -e
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
wine wineboot.exe --init
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
wineserver -w
