#include <windows.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "common/standard_streams.h"
#include "common/utf16_win32.h"
#include "signalview/console_modes.h"
#include "signalview/report_recording.h"
#include "signalview/report/report_picture_win32.h"
#include "signalview/window/listen_window_win32.h"
#include "signalview/window/signal_view_window_win32.h"

namespace {

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int WriteReport(const SignalViewOptions& options) {
  signalview::AnalysedRecording analysed;
  if (const int status = signalview::Analyse(options, &analysed)) return status;
  const ReportRecording recording(analysed);
  std::string message;
  switch (WriteReportPicture(recording.viewed(), FileNameOf(options.recording), options.reportPath,
                             options.recording, &message)) {
    case PictureWritten::kYes: return 0;
    case PictureWritten::kNoRoomToDraw:
      std::fprintf(stderr, "SignalView: %s\n", message.c_str());
      return signalview::kCannotRead;
    case PictureWritten::kNo: break;
  }
  std::fprintf(stderr, "SignalView: %s\n", message.c_str());
  return signalview::kCannotWrite;
}

// The window, the live window and --report.
int RunWindowPart(const SignalViewOptions& options, int, char**) {
  if (options.mode == SignalViewOptions::Mode::kReport) {
    // Under a memory limit the work ends with a message, not with an abort.
    try {
      return WriteReport(options);
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "SignalView: not enough memory for %s\n", options.recording.c_str());
      return signalview::kCannotRead;
    }
  }
  // Started from the desktop, the program got a console of its own, which
  // the window does not need.
  DWORD processes[2];
  if (GetConsoleWindow() != nullptr && GetConsoleProcessList(processes, 2) == 1) FreeConsole();
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  std::wstring recording = ToUtf16(options.recording);
  bool raw = options.raw;
  if (options.mode == SignalViewOptions::Mode::kListen) {
    // Stop ends listening and opens the recording in the normal window.
    ListenWindow listening(instance, ListenSettingsOf(options), options.listenSource);
    if (listening.Handle() == nullptr) {
      std::fputs("SignalView: the window cannot be created\n", stderr);
      return signalview::kCannotRead;
    }
    listening.Show(SW_SHOWDEFAULT);
    listening.RunMessageLoop();
    if (listening.stoppedRecording().empty()) return 0;
    recording = ToUtf16(listening.stoppedRecording());
    raw = false;
  }
  SignalViewWindow window(instance, raw);
  if (window.Handle() == nullptr) {
    std::fputs("SignalView: the window cannot be created\n", stderr);
    return signalview::kCannotRead;
  }
  window.Show(SW_SHOWDEFAULT);
  if (!recording.empty()) window.OpenRecording(recording, raw);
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
