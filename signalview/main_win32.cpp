#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/standard_streams.h"
#include "common/utf16_win32.h"
#include "signalview/console_modes.h"
#include "signalview/window/signal_view_window_win32.h"

namespace {

// The window; --report and the live window are not in this SignalView.
int RunWindowPart(const SignalViewOptions& options, int, char**) {
  if (options.mode != SignalViewOptions::Mode::kWindow) {
    std::fputs("SignalView: this SignalView has no --report and no live window; "
               "its window, --summary, --json, --repair and --listen --json it has\n",
               stderr);
    return signalview::kCannotRead;
  }
  // Started from the desktop, the program got a console of its own, which
  // the window does not need.
  DWORD processes[2];
  if (GetConsoleWindow() != nullptr && GetConsoleProcessList(processes, 2) == 1) FreeConsole();
  SignalViewWindow window(GetModuleHandleW(nullptr), options.raw);
  if (window.Handle() == nullptr) {
    std::fputs("SignalView: the window cannot be created\n", stderr);
    return signalview::kCannotRead;
  }
  window.Show(SW_SHOWDEFAULT);
  if (!options.recording.empty()) window.OpenRecording(ToUtf16(options.recording), options.raw);
  return window.RunMessageLoop();
}

}  // namespace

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
  const int status = signalview::Run(argc, pointers.data(), RunWindowPart);
  const bool closed = CloseStandardOutput("SignalView");
  if (consolePage != 0) SetConsoleOutputCP(consolePage);
  // Output that was lost outweighs every other outcome.
  return closed ? status : signalview::kCannotWrite;
}
