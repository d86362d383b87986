#!/bin/sh
# Checks that each Windows program given imports the system's own DLLs only.
set -e
status=0
for program in "$@"; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p'); do
    case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
      kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | comdlg32.dll | ole32.dll | \
        shell32.dll | msvcrt.dll | advapi32.dll | ws2_32.dll) ;;
      *)
        echo "$program imports $dll"
        status=1
        ;;
    esac
  done
done
exit $status
