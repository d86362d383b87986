// A child for the process layer's tests:
//
//   child_exit CODE [MILLISECONDS]   ends with CODE (0 to 4294967295),
//                                    after a pause of MILLISECONDS
//   child_exit show                  ends with the window style it was
//                                    started with, 4294967295 when none

#include <windows.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (std::strcmp(argv[1], "show") == 0) {
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    ExitProcess((startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : 0xFFFFFFFF);
  }
  if (argc > 2) Sleep(std::strtoul(argv[2], nullptr, 10));
  ExitProcess(std::strtoul(argv[1], nullptr, 10));
}
