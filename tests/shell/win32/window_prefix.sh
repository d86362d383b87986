#!/bin/sh
# Makes the Wine prefix WINEPREFIX for the window's tests: a fresh one whose
# windows Wine does not hand to a window manager, at DPI dots per inch:
#
#   window_prefix.sh [DPI]    (96 unless given)
set -e
dpi=${1:-96}
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
wine wineboot.exe --init
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f
wineserver -w
