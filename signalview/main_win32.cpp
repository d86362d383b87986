#include <windows.h>

#include <string>
#include <vector>

#include "common/standard_streams.h"
#include "common/utf16_win32.h"
#include "signalview/console_modes.h"

// Names arrive as UTF-16 and go on as UTF-8, which every Windows call of the
// program turns back into UTF-16.
int wmain(int argc, wchar_t** argv) {
  OpenStandardStreams();
  std::vector<std::string> arguments;
  for (int k = 0; k < argc; ++k) arguments.push_back(FromUtf16(argv[k]));
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  // The console shows the program's UTF-8 as it is, and gets its own code
  // page back at the end.
  const UINT consolePage = GetConsoleOutputCP();
  if (consolePage != 0) SetConsoleOutputCP(CP_UTF8);
  const int status = signalview::Run(argc, pointers.data(), signalview::WithoutWindow);
  const bool closed = CloseStandardOutput("SignalView");
  if (consolePage != 0) SetConsoleOutputCP(consolePage);
  // Output that was lost outweighs every other outcome.
  return closed ? status : signalview::kCannotWrite;
}
